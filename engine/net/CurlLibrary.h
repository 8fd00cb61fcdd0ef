#pragma once
// libcurl, opened when the first transfer is made instead of at program start: linked, it and the
// libraries it pulls in (TLS, Kerberos, LDAP, SSH and more, some thirty) would be loaded and bound before
// the window could open. The functions below are libcurl's own, of the same names; declared in eng::net,
// they hide the header's in engine code, so HttpTransfers reads as plain libcurl calls (a call whose
// argument is one of libcurl's enumerations and that the template below does not take is written
// net::curl_..., or argument-dependent lookup would find the header's function too). Each forwards to
// the library's function, or, while the library is not loaded, fails as libcurl fails (null or an error
// code).
#include <curl/curl.h>

#include <string>

namespace eng::net {
namespace curl {
/// Opens libcurl and finds its functions; false (and the reason in LoadError) when it cannot. Once loaded
/// it stays; a file that failed is not tried again.
bool Load();
/// The library file Load opens ("libcurl.so.4"); tests name one that does not exist. No effect once loaded.
void UseFile(const char* file);
const std::string& LoadError();

using SetoptFn = CURLcode (*)(CURL*, CURLoption, ...);
using GetinfoFn = CURLcode (*)(CURL*, CURLINFO, ...);
SetoptFn Setopt();
GetinfoFn Getinfo();
}  // namespace curl

CURLcode curl_global_init(long flags);
CURL* curl_easy_init();
void curl_easy_cleanup(CURL* easy);
const char* curl_easy_strerror(CURLcode code);
CURLM* curl_multi_init();
CURLMcode curl_multi_cleanup(CURLM* multi);
CURLMcode curl_multi_add_handle(CURLM* multi, CURL* easy);
CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* easy);
CURLMcode curl_multi_perform(CURLM* multi, int* running);
CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd* extra, unsigned count, int timeoutMs, int* numfds);
CURLMsg* curl_multi_info_read(CURLM* multi, int* queued);

// One value per option, as libcurl's own variadic functions take it.
template <class T>
CURLcode curl_easy_setopt(CURL* easy, CURLoption option, T value) {
  curl::SetoptFn fn = curl::Setopt();
  return fn ? fn(easy, option, value) : CURLE_FAILED_INIT;
}
template <class T>
CURLcode curl_easy_getinfo(CURL* easy, CURLINFO info, T out) {
  curl::GetinfoFn fn = curl::Getinfo();
  return fn ? fn(easy, info, out) : CURLE_FAILED_INIT;
}

}  // namespace eng::net
