#pragma once
// CWebRequest is the game's one way to fetch over HTTP: a GET on the shared transfers, advanced once a
// frame (in the update step) while any is under way, so the main thread never waits on the network. The
// limits (connect timeout, total timeout, byte cap) are a setting, the same for every fetch of the run;
// tests shorten them. Shipped pages ("file://" inside the data folder's web pages) are fetched the same
// way. Completions run on the main thread. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/net/HttpTransfers.h"
#include "game/util/GameState.h"

namespace mossgrove {

class CWebRequest {
 public:
  using Done = std::function<void(const eng::net::HttpResult&)>;
  using Id = eng::net::HttpTransfers::Id;

  /// Starts a GET of `url`; `done` runs once, in a later frame. File addresses are allowed inside
  /// `fileRoot` only (empty: none).
  static Id Get(const std::string& url, Done done, const std::string& fileRoot = {});
  /// Ends a fetch; its completion never runs.
  static void Cancel(Id id);

  /// Real time a headless frame waits for the network while a fetch is under way (one frame at 30 fps).
  static constexpr int kHeadlessFrameMs = 33;

  static const eng::net::HttpLimits& Limits() { return s_limits; }
  static void SetLimits(const eng::net::HttpLimits& limits) { s_limits = limits; }

 private:
  static void EnsurePolling();
  static inline eng::net::HttpLimits s_limits;
  static const GameStatic s_GameState;
};

}  // namespace mossgrove
