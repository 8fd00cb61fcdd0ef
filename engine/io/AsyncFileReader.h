#pragma once
// AsyncFileReader reads whole files on one worker thread so that the frame loop never waits on storage.
// The main thread starts a read and polls its handle each tick: progress while reading, then the bytes or
// the failure. A read nobody polls any more is simply dropped when its handle goes. A file may be mapped
// instead of read (Map): the worker opens and maps it, and the bytes are read from the file only as they
// are used.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class MappedFile;

class FileRead {
 public:
  /// True once the read finished (with or without bytes).
  bool done() const;
  /// 0..1 while reading; 1 when done.
  float progress() const;
  /// The file's bytes; empty after a failure, and for a mapped file. Only valid once done.
  const std::vector<uint8_t>& bytes() const;
  /// The mapped file (AsyncFileReader::Map); null after a failure or for a file read. Once done.
  std::shared_ptr<const MappedFile> file() const;
  bool ok() const;
  /// Why it failed ("missing", "unreadable", "larger than N bytes").
  std::string error() const;

  struct State;
  explicit FileRead(std::shared_ptr<State> s) : m_state(std::move(s)) {}

 private:
  std::shared_ptr<State> m_state;
};

class AsyncFileReader {
 public:
  /// Starts reading `path` (at most maxBytes). Never blocks.
  static std::shared_ptr<FileRead> Read(const std::string& path, size_t maxBytes = 256u << 20);
  /// Starts mapping `path` (at most maxBytes), with the same failures as Read. Never blocks.
  static std::shared_ptr<FileRead> Map(const std::string& path, size_t maxBytes = 256u << 20);
  /// Waits for every started read to finish (tests and shutdown).
  static void Drain();
  /// Reads done since start (for tests that count storage access).
  static long ReadsStarted();
};

}  // namespace eng
