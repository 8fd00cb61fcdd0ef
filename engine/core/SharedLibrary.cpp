/*
 * Opens a library through the dynamic loader once, remembers the outcome, and looks symbols up in
 * the handle, so Open must succeed before Find can.
 */
#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace eng {

bool SharedLibrary::Open() {
  if (m_tried) return m_handle != nullptr;
  m_tried = true;
  m_handle = dlopen(m_file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!m_handle) {
    const char* why = dlerror();
    m_error = why ? why : m_file + ": cannot be opened";
  }
  return m_handle != nullptr;
}

void* SharedLibrary::Find(const char* symbol) {
  if (!m_handle) {
    if (m_error.empty()) m_error = m_file + " is not open";
    return nullptr;
  }
  // Clears any older loader error, so the message read below belongs to this lookup.
  dlerror();
  void* address = dlsym(m_handle, symbol);
  if (!address) {
    const char* why = dlerror();
    m_error = why ? why : m_file + ": no " + symbol;
  }
  return address;
}

}  // namespace eng
