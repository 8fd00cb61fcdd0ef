#pragma once
// HttpTransfers runs GET requests on libcurl's multi interface. Poll() advances every transfer without
// waiting and runs the completions of those that ended, so the frame loop calls it once a frame and never
// blocks on the network. Every request carries its limits (connect timeout, total timeout, byte cap) and
// only the addresses AddressPolicy allows are fetched; a redirect may only go to http or https. A refused
// address, a transfer error, a timeout, a body over the cap or an HTTP status of 400 and above completes
// as a failure with the reason in `error`. Main thread only; completions run inside Poll(), a refused address
// too, so a caller never sees its completion before Get() has returned.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace eng::net {

struct HttpLimits {
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 15000;
  std::size_t maxBytes = 8u << 20;
};

struct HttpRequest {
  std::string url;
  HttpLimits limits;
  /// A folder whose files may be fetched with "file://" addresses; empty: no file address at all.
  std::string fileRoot;
};

struct HttpResult {
  bool ok = false;
  long status = 0;  // the HTTP status; 0 for a file or a transfer that never got one
  std::string body;
  std::string error;  // why it failed; empty on success
};

class HttpTransfers {
 public:
  using Done = std::function<void(const HttpResult&)>;
  using Id = std::uint64_t;

  HttpTransfers();
  ~HttpTransfers();
  HttpTransfers(const HttpTransfers&) = delete;
  HttpTransfers& operator=(const HttpTransfers&) = delete;

  /// The transfers the game's frame polls (made on first use; Reset() ends them).
  static HttpTransfers& Shared();
  /// Ends every transfer of the shared set without completing it (a new run, tests).
  static void ResetShared();

  /// Starts a GET; `done` runs once, from a later Poll(). Returns an id for Cancel.
  Id Get(HttpRequest request, Done done);
  /// Ends a transfer; its completion never runs.
  void Cancel(Id id);
  /// Advances every transfer; runs the completions of those that ended. Waits up to `waitMs` for the
  /// network first when a transfer is under way (0: never waits).
  void Poll(int waitMs = 0);
  std::size_t Pending() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace eng::net
