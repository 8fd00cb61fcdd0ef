#pragma once
// MappedFile is a read-only view of a whole file. On Linux and other POSIX systems the file is mapped
// (mmap, private, read-only), so only the pages something reads count as the process's memory; elsewhere,
// or when asked, it is read into memory behind the same interface, and a port may hand in a buffer of its
// own with the function that frees it (Adopt). It is shared: the mapping goes when the last holder lets go
// (a SharedBytes of a range inside it holds it too).
//
// A mapping shows the file as it is on disk now, so a file cut short while mapped would fault (SIGBUS) on
// the first read of a page past its new end, and one rewritten in place would show other bytes. A mapped
// file remembers which file it mapped (device, inode, size, modification time): StillWhole tells whether
// it is unchanged (a file replaced by a new one, or removed, leaves the mapping whole), and readers check
// it before they read a view (SharedBytes::Readable). A read that faults all the same (the file cut while
// it is read) reads zeros instead, and the file is no longer whole from then on. OpenAgain opens the same
// file for reading a range of it as it is needed (a stream), where a cut file gives a short read, never a
// fault.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SharedBytes.h"

namespace eng {

class MappedFile {
 public:
  enum class Mode { Map, Read };
  /// The file at `path` (at most `maxBytes`), mapped or read. Null with `error` set (the reason, e.g.
  /// "cannot be opened (No such file or directory)" or "is larger than the 200 bytes allowed") when it is
  /// missing, unreadable, not a regular file or too large. An empty file gives an empty view.
  static std::shared_ptr<const MappedFile> Open(const std::string& path, size_t maxBytes, std::string* error,
                                                Mode mode = Mode::Map);
  /// The whole file read into memory (the Read form's reading), with the same refusals as Open.
  static std::optional<std::vector<uint8_t>> ReadAll(const std::string& path, size_t maxBytes,
                                                     std::string* error);
  /// Bytes already in memory, behind the same interface.
  static std::shared_ptr<const MappedFile> FromBytes(std::vector<uint8_t> bytes);
  /// A buffer the caller provides (a platform's asset mapping); `free` runs when the last holder lets go.
  static std::shared_ptr<const MappedFile> Adopt(const uint8_t* data, size_t size,
                                                 std::function<void()> free);

  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const uint8_t* data() const { return m_data; }
  size_t size() const { return m_size; }
  /// True when the bytes are a file mapping (and Release can give pages back).
  bool mapped() const { return m_mapped; }
  /// Gives back the pages holding [offset, offset + length) to the system: they stop counting as this
  /// process's memory and are read again from the file when next touched. The bytes do not change. Pages
  /// only partly inside the range go too (the file is never written, so nothing is lost). Nothing happens
  /// for bytes that are not mapped.
  void Release(size_t offset, size_t length) const;
  /// Gives back the pages of every live file mapping, as Release does for each whole file, and returns how
  /// many bytes those mappings span. For a quiet moment: what is read next is read again from the files.
  static size_t ReleaseAllMapped();

  /// `size` bytes at `offset` (clamped to the file) as shared bytes that keep the file alive and know it.
  static SharedBytes View(const std::shared_ptr<const MappedFile>& file, size_t offset, size_t size);
  /// The path the file was opened from (empty for bytes in memory).
  const std::string& path() const { return m_path; }
  /// False, with `why` set, when the mapped file was cut short or rewritten in place since it was mapped.
  /// True for bytes in memory, and for a file since replaced or removed (the mapping keeps the old one).
  bool StillWhole(std::string* why = nullptr) const;
  /// A new descriptor for reading the very file that was mapped, unchanged since; -1 with `why` set when
  /// it cannot be opened, is another file now, or changed (and for bytes in memory). The caller closes it.
  int OpenAgain(std::string* why = nullptr) const;

 private:
  MappedFile() = default;
  const uint8_t* m_data = nullptr;
  size_t m_size = 0;
  bool m_mapped = false;
  std::string m_path;
  uint64_t m_device = 0, m_inode = 0;
  int64_t m_modified = 0;        // nanoseconds
  int m_guard = -1;              // where the fault guard lists the mapping (-1: not listed)
  std::vector<uint8_t> m_bytes;  // the Read and FromBytes forms
  std::function<void()> m_free;  // the Map and Adopt forms
};

}  // namespace eng
