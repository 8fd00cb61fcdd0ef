#pragma once
// SharedLibrary opens a shared library by its file name when it is first needed instead of at program
// start, and finds its functions by name. The program links only what it needs before its window opens;
// every library linked at start is loaded and bound before the first line of the program runs (a library
// with its dependencies can cost several milliseconds), so libraries used later (sound, the network) are
// opened here, after the window is up.
//
// A library once opened stays loaded until the process ends: its exit handlers may still run then.
#include <memory>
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

/// A library opened late and the functions the program calls in it: `Functions` is a struct of function
/// pointers, which stay null until the library is loaded (callers fail neutrally on a null one). The file
/// may be changed until it loads; a file that failed is not tried again.
template <class Functions>
class LateLibrary {
 public:
  explicit LateLibrary(std::string file) : m_file(std::move(file)) {}

  void UseFile(std::string file) {
    if (!m_ready) m_file = std::move(file);
  }
  /// Opens the library and fills the functions with `findAll(library, functions)` (false when one is
  /// missing); all or none are kept.
  template <class FindAll>
  bool Load(FindAll findAll) {
    if (m_ready || (m_library && m_library->file() == m_file)) return m_ready;
    m_library = std::make_unique<SharedLibrary>(m_file);
    Functions found{};
    if (m_library->Open() && findAll(*m_library, found)) {
      m_fn = found;
      m_ready = true;
      m_error.clear();
    } else {
      m_error = m_library->error();
    }
    return m_ready;
  }
  const Functions& fn() const { return m_fn; }
  const std::string& error() const { return m_error; }

 private:
  std::string m_file;
  std::unique_ptr<SharedLibrary> m_library;
  Functions m_fn{};
  bool m_ready = false;
  std::string m_error;
};

}  // namespace eng
