/*
 * Runs GET requests on one libcurl multi handle, driven by Poll. Get checks the address and either
 * adds a configured easy handle to the running map or puts a ready-made failure in the refused
 * list. Poll lets libcurl work, turns ended transfers into results, frees their handles, and only
 * then calls the completions. Neither the map nor the list is locked, so all calls belong on one
 * thread.
 */
#include "engine/net/HttpTransfers.h"

#include <curl/curl.h>

#include <map>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/AddressPolicy.h"
#include "engine/net/CurlLibrary.h"

namespace eng::net {

namespace {

// Must come after a successful curl::Load: call_once would otherwise spend its single run on a
// wrapper that only returns a failure.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct HttpTransfers::Impl {
  // libcurl holds raw pointers to this object (write target, error buffer, private pointer), so it
  // must stay at one address until its easy handle is cleaned up. The unique_ptr in the map keeps
  // it there.
  struct Transfer {
    Id id = 0;
    CURL* easy = nullptr;
    HttpRequest request;
    Done done;
    std::string body;
    bool overCap = false;
    char errorText[CURL_ERROR_SIZE] = {};
  };

  CURLM* multi = nullptr;
  Id nextId = 1;
  std::map<Id, std::unique_ptr<Transfer>> running;
  // Refused before they started: completed by the next Poll().
  std::vector<std::pair<Done, HttpResult>> refused;

  static size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Catches a body whose size was not known in advance, which CURLOPT_MAXFILESIZE_LARGE cannot
    // refuse at the start. Exactly maxBytes still passes.
    if (t->body.size() + n > t->request.limits.maxBytes) {
      t->overCap = true;
      return 0;  // ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
  }

  // The easy handle has to leave the multi handle before it is cleaned up. The map entry stays;
  // callers erase it afterwards.
  void Remove(Transfer& t) {
    curl_multi_remove_handle(multi, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }
};

HttpTransfers::HttpTransfers() : m_impl(std::make_unique<Impl>()) {
  if (!curl::Load()) {
    LogWarning(Str("network: libcurl cannot be loaded (", curl::LoadError(), "); every transfer fails"));
    return;
  }
  GlobalInit();
  m_impl->multi = curl_multi_init();
}

HttpTransfers::~HttpTransfers() {
  // Every easy handle goes before the multi handle they belong to. If libcurl did not load, the
  // map is empty and multi is null, so nothing is called.
  for (auto& [id, t] : m_impl->running) m_impl->Remove(*t);
  m_impl->running.clear();
  if (m_impl->multi) curl_multi_cleanup(m_impl->multi);
}

namespace {
std::unique_ptr<HttpTransfers>& SharedSlot() {
  static std::unique_ptr<HttpTransfers> shared;
  return shared;
}
}  // namespace

HttpTransfers& HttpTransfers::Shared() {
  auto& slot = SharedSlot();
  if (!slot) slot = std::make_unique<HttpTransfers>();
  return *slot;
}

// References from an earlier Shared() dangle after this; the next Shared() builds a new set.
void HttpTransfers::ResetShared() {
  SharedSlot().reset();
}

HttpTransfers::Id HttpTransfers::Get(HttpRequest request, Done done) {
  // Taken before the checks, so a refused request gets an id of its own too.
  const Id id = m_impl->nextId++;
  const std::string refusal = CheckAddress(request.url, request.fileRoot);
  if (!refusal.empty()) {
    HttpResult result;
    result.error = "refused " + request.url + ": " + refusal;
    m_impl->refused.emplace_back(std::move(done), std::move(result));
    return id;
  }
  if (!m_impl->multi) {
    HttpResult result;
    result.error = request.url + ": no network library (" + curl::LoadError() + ")";
    m_impl->refused.emplace_back(std::move(done), std::move(result));
    return id;
  }
  auto t = std::make_unique<Impl::Transfer>();
  t->id = id;
  t->request = std::move(request);
  t->done = std::move(done);
  CURL* e = curl_easy_init();
  t->easy = e;
  const bool isFile = SchemeOf(t->request.url) == "file";
  curl_easy_setopt(e, CURLOPT_URL, t->request.url.c_str());
  // Set per request, so a web transfer cannot use the file protocol, nor a file transfer the web
  // ones.
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, isFile ? "file" : "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, isFile ? 0L : 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t->request.limits.connectTimeoutMs);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t->request.limits.totalTimeoutMs);
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->request.limits.maxBytes));
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_FAILONERROR, 0L);
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::Write);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  // Lets Poll find the Transfer that belongs to a finished easy handle.
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  curl_easy_setopt(e, CURLOPT_USERAGENT, "Mossgrove");
  curl_multi_add_handle(m_impl->multi, e);
  m_impl->running.emplace(id, std::move(t));
  return id;
}

void HttpTransfers::Cancel(Id id) {
  auto it = m_impl->running.find(id);
  if (it == m_impl->running.end()) return;
  m_impl->Remove(*it->second);
  m_impl->running.erase(it);
}

std::size_t HttpTransfers::Pending() const {
  return m_impl->running.size() + m_impl->refused.size();
}

void HttpTransfers::Poll(int waitMs) {
  // Completions may start or cancel transfers: collect first, then call.
  std::vector<std::pair<Done, HttpResult>> finished = std::move(m_impl->refused);
  m_impl->refused.clear();
  if (!m_impl->running.empty()) {
    int still = 0;
    if (waitMs > 0) curl_multi_poll(m_impl->multi, nullptr, 0, waitMs, nullptr);
    curl_multi_perform(m_impl->multi, &still);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(m_impl->multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Impl::Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      if (!t) continue;
      HttpResult result;
      // Copied now, because the message is no longer valid once Remove has taken the handle out.
      const CURLcode code = msg->data.result;
      curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &result.status);
      // A file has status 0 and passes. With CURLOPT_FAILONERROR off, a 404 arrives as CURLE_OK
      // and falls through to the last branch.
      if (code == CURLE_OK && result.status < 400) {
        result.ok = true;
        result.body = std::move(t->body);
      } else if (t->overCap || code == CURLE_FILESIZE_EXCEEDED) {
        // Tested ahead of the general error, since a stop by Write looks to libcurl like any other
        // write error.
        result.error = t->request.url + ": the answer is larger than " +
                       std::to_string(t->request.limits.maxBytes) + " bytes";
      } else if (code != CURLE_OK) {
        result.error =
            t->request.url + ": " + (t->errorText[0] ? t->errorText : net::curl_easy_strerror(code));
      } else {
        result.error = t->request.url + ": HTTP status " + std::to_string(result.status);
      }
      // The id and the completion are taken out first, as the erase below destroys *t.
      const Id id = t->id;
      Done done = std::move(t->done);
      m_impl->Remove(*t);
      m_impl->running.erase(id);
      finished.emplace_back(std::move(done), std::move(result));
    }
  }
  // Works on the local list alone: a completion may call Get, and a refusal made there lands in
  // m_impl->refused and waits for the next Poll.
  for (auto& [done, result] : finished)
    if (done) done(result);
}

}  // namespace eng::net
