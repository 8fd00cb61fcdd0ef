#include "game/services/CWebRequest.h"

#include "engine/rx/Rx.h"
#include "engine/time/Application.h"

namespace mossgrove {

namespace {
eng::Disposable& Poller() {
  static eng::Disposable poller;
  return poller;
}
bool DefaultLimits(const eng::net::HttpLimits& l) {
  const eng::net::HttpLimits d;
  return l.connectTimeoutMs == d.connectTimeoutMs && l.totalTimeoutMs == d.totalTimeoutMs &&
         l.maxBytes == d.maxBytes;
}
}  // namespace

const GameStatic CWebRequest::s_GameState{"CWebRequest::s_limits, the poller and the shared transfers",
                                          [] {
                                            s_limits = eng::net::HttpLimits{};
                                            Poller().Dispose();
                                            Poller() = eng::Disposable();
                                            eng::net::HttpTransfers::ResetShared();
                                          },
                                          [] { return DefaultLimits(s_limits) && Poller().IsDisposed(); }};

void CWebRequest::EnsurePolling() {
  if (!Poller().IsDisposed()) return;
  Poller() = eng::rx::EveryUpdate().Subscribe([](long) {
    eng::net::HttpTransfers& transfers = eng::net::HttpTransfers::Shared();
    // A headless run's simulated clock runs frames as fast as the machine allows; while a fetch is under
    // way each frame gives the network a frame's worth of real time, so game time and the fetch's
    // timeouts keep step as they do on a real clock.
    transfers.Poll(eng::Application::isHeadless() ? kHeadlessFrameMs : 0);
    if (transfers.Pending() == 0) Poller().Dispose();
  });
}

CWebRequest::Id CWebRequest::Get(const std::string& url, Done done, const std::string& fileRoot) {
  eng::net::HttpRequest request;
  request.url = url;
  request.limits = s_limits;
  request.fileRoot = fileRoot;
  const Id id = eng::net::HttpTransfers::Shared().Get(std::move(request), std::move(done));
  EnsurePolling();
  return id;
}

void CWebRequest::Cancel(Id id) {
  eng::net::HttpTransfers::Shared().Cancel(id);
}

}  // namespace mossgrove
