#pragma once
// SharedLibrary opens a shared library by its file name when it is first needed instead of at program
// start, and finds its functions by name. The program links only what it needs before its window opens;
// every library linked at start is loaded and bound before the first line of the program runs (a library
// with its dependencies can cost several milliseconds), so libraries used later (sound, the network) are
// opened here, after the window is up.
//
// A library once opened stays loaded until the process ends: its exit handlers may still run then.
#include <string>

namespace eng {

class SharedLibrary {
 public:
  /// Nothing is opened yet: `file` is a file name the dynamic loader looks up ("libz.so.1") or a path.
  explicit SharedLibrary(std::string file) : m_file(std::move(file)) {}
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  /// Opens the library the first time; true while it is open. Tried once: a library that did not open
  /// stays closed, and error() says why.
  bool Open();
  bool isOpen() const { return m_handle != nullptr; }
  const std::string& file() const { return m_file; }
  /// Why the library or the last symbol asked for was not found; empty when nothing failed.
  const std::string& error() const { return m_error; }

  /// The address of `symbol` in the open library, or null (error() says why).
  void* Find(const char* symbol);
  /// Sets `fn` to the function `symbol`; false (fn null) when the library is not open or lacks it.
  template <class Fn>
  bool Find(const char* symbol, Fn*& fn) {
    fn = reinterpret_cast<Fn*>(Find(symbol));
    return fn != nullptr;
  }

 private:
  std::string m_file;
  void* m_handle = nullptr;
  bool m_tried = false;
  std::string m_error;
};

}  // namespace eng
