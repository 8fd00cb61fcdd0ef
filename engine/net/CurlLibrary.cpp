/*
 * Finds libcurl's functions in a shared library at run time and offers them under their own names
 * in eng::net. Load fills one table of function pointers, and each wrapper calls through that
 * table, answering with a failure value of its own while its pointer is null. Load therefore has
 * to succeed before the wrappers do any work.
 */
#include "engine/net/CurlLibrary.h"

#include "engine/core/SharedLibrary.h"

namespace eng::net {
namespace {
// decltype takes just the types from curl.h without using the functions, so this table needs no
// link to libcurl. A further function needs a pointer here, a Find in Load and a wrapper below.
struct Functions {
  decltype(&::curl_global_init) globalInit = nullptr;
  decltype(&::curl_easy_init) easyInit = nullptr;
  decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&::curl_easy_strerror) easyStrerror = nullptr;
  curl::SetoptFn easySetopt = nullptr;
  curl::GetinfoFn easyGetinfo = nullptr;
  decltype(&::curl_multi_init) multiInit = nullptr;
  decltype(&::curl_multi_cleanup) multiCleanup = nullptr;
  decltype(&::curl_multi_add_handle) multiAdd = nullptr;
  decltype(&::curl_multi_remove_handle) multiRemove = nullptr;
  decltype(&::curl_multi_perform) multiPerform = nullptr;
  decltype(&::curl_multi_poll) multiPoll = nullptr;
  decltype(&::curl_multi_info_read) multiInfoRead = nullptr;
};

// Built on the first call, so UseFile, Load and the wrappers share one object whatever the order
// of static initialisation.
LateLibrary<Functions>& Library() {
  static LateLibrary<Functions> library("libcurl.so.4");
  return library;
}

const Functions& Fn() {
  return Library().fn();
}
}  // namespace

namespace curl {
void UseFile(const char* file) {
  Library().UseFile(file);
}

bool Load() {
  return Library().Load([](SharedLibrary& lib, Functions& f) {
    // The chain stops at the first name that is not found, so the callback reports success only
    // when every pointer in the table was found.
    return lib.Find("curl_global_init", f.globalInit) && lib.Find("curl_easy_init", f.easyInit) &&
           lib.Find("curl_easy_cleanup", f.easyCleanup) && lib.Find("curl_easy_strerror", f.easyStrerror) &&
           lib.Find("curl_easy_setopt", f.easySetopt) && lib.Find("curl_easy_getinfo", f.easyGetinfo) &&
           lib.Find("curl_multi_init", f.multiInit) && lib.Find("curl_multi_cleanup", f.multiCleanup) &&
           lib.Find("curl_multi_add_handle", f.multiAdd) &&
           lib.Find("curl_multi_remove_handle", f.multiRemove) &&
           lib.Find("curl_multi_perform", f.multiPerform) && lib.Find("curl_multi_poll", f.multiPoll) &&
           lib.Find("curl_multi_info_read", f.multiInfoRead);
  });
}

const std::string& LoadError() {
  return Library().error();
}

// Handed out as a pointer because a variadic call cannot be forwarded as such; the header's
// templates test it for null and pass their one value on.
SetoptFn Setopt() {
  return Fn().easySetopt;
}
GetinfoFn Getinfo() {
  return Fn().easyGetinfo;
}
}  // namespace curl

CURLcode curl_global_init(long flags) {
  return Fn().globalInit ? Fn().globalInit(flags) : CURLE_FAILED_INIT;
}
CURL* curl_easy_init() {
  return Fn().easyInit ? Fn().easyInit() : nullptr;
}
void curl_easy_cleanup(CURL* easy) {
  // While nothing is loaded, curl_easy_init gives null, so there is no handle to free.
  if (Fn().easyCleanup) Fn().easyCleanup(easy);
}
const char* curl_easy_strerror(CURLcode code) {
  return Fn().easyStrerror ? Fn().easyStrerror(code) : "libcurl is not loaded";
}
CURLM* curl_multi_init() {
  return Fn().multiInit ? Fn().multiInit() : nullptr;
}
CURLMcode curl_multi_cleanup(CURLM* multi) {
  return Fn().multiCleanup ? Fn().multiCleanup(multi) : CURLM_BAD_HANDLE;
}
CURLMcode curl_multi_add_handle(CURLM* multi, CURL* easy) {
  return Fn().multiAdd ? Fn().multiAdd(multi, easy) : CURLM_BAD_HANDLE;
}
CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* easy) {
  return Fn().multiRemove ? Fn().multiRemove(multi, easy) : CURLM_BAD_HANDLE;
}
CURLMcode curl_multi_perform(CURLM* multi, int* running) {
  return Fn().multiPerform ? Fn().multiPerform(multi, running) : CURLM_BAD_HANDLE;
}
CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd* extra, unsigned count, int timeoutMs, int* numfds) {
  return Fn().multiPoll ? Fn().multiPoll(multi, extra, count, timeoutMs, numfds) : CURLM_BAD_HANDLE;
}
CURLMsg* curl_multi_info_read(CURLM* multi, int* queued) {
  // Null is also libcurl's sign for "no more messages", so a loop that reads until null simply
  // ends.
  return Fn().multiInfoRead ? Fn().multiInfoRead(multi, queued) : nullptr;
}

}  // namespace eng::net
