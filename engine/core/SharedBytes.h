#pragma once
// SharedBytes is a read-only run of bytes under shared ownership: a file's bytes inside whatever holds
// them (a package's payload, kept alive through an aliasing pointer for as long as any copy lives), or a
// buffer of its own. Copies share the same bytes, which never change, so a sound or a picture taken from a
// package holds the package's bytes instead of a copy, and stays valid after the package is closed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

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

 private:
  std::shared_ptr<const uint8_t> m_data;
  size_t m_size = 0;
};

}  // namespace eng
