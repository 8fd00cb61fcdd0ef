#pragma once
// SharedBytes is a read-only run of bytes under shared ownership: a file's bytes inside whatever holds
// them (a package's payload, kept alive through an aliasing pointer for as long as any copy lives), or a
// buffer of its own. Copies share the same bytes, which never change, so a sound or a picture taken from a
// package holds the package's bytes instead of a copy, and stays valid after the package is closed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class MappedFile;

class SharedBytes {
 public:
  SharedBytes() = default;
  /// Takes the bytes as a buffer of its own (a vector given by value: pass it moved to avoid a copy).
  SharedBytes(std::vector<uint8_t> own)  // implicit: a byte buffer of its own is shared bytes
  {
    auto held = std::make_shared<const std::vector<uint8_t>>(std::move(own));
    m_size = held->size();
    m_data = std::shared_ptr<const uint8_t>(held, held->data());
  }
  /// `size` bytes at `data`, inside something `owner` keeps alive.
  template <typename Owner>
  SharedBytes(const std::shared_ptr<Owner>& owner, const uint8_t* data, size_t size)
      : m_data(owner, data), m_size(owner ? size : 0) {}

  const uint8_t* data() const { return m_data.get(); }
  size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  const uint8_t* begin() const { return data(); }
  const uint8_t* end() const { return data() + m_size; }
  uint8_t operator[](size_t i) const { return m_data.get()[i]; }
  /// How many holders share the bytes' owner now (0 for none).
  long owners() const { return m_data.use_count(); }

  /// The mapped file these bytes are a view into, or null (the file stays alive as long as they do).
  const MappedFile* file() const { return m_file; }
  /// Where the bytes start in file() (0 when they are not a view).
  size_t fileOffset() const;
  /// Gives the pages under these bytes back to the system once a reader is done with them (a picture
  /// decoded, a sound decoded): they are read from the file again if needed. Nothing for bytes of their
  /// own.
  void ReleasePages() const;
  /// False, with `why` set, when these bytes are a view into a file that was cut short or rewritten since
  /// it was mapped, so reading them would fault or give other bytes than were checked. Always true for
  /// bytes of their own.
  bool Readable(std::string* why = nullptr) const;

 private:
  friend class MappedFile;
  std::shared_ptr<const uint8_t> m_data;
  size_t m_size = 0;
  const MappedFile* m_file = nullptr;  // kept alive by m_data when set
};

}  // namespace eng
