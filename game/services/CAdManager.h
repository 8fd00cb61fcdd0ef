#pragma once
// CAdManager is the advert facade the screens talk to: it holds the advert implementation (a CNetworkAd,
// made by Init at the end of the init scene) and raises the three notifications screens subscribe to.
// The driver's bLock switches adverts off as a whole: no implementation is made, every "is it loaded"
// answers true, requests and shows do nothing and no notification is raised. A Singleton for the whole
// process; main thread only.
//
// The lock is the driver's, handed to Init. A program without a driver (tools, tests) uses
// bLockWithoutDriver instead, read at every call, which starts set as the driver's own setting does.
#include <functional>
#include <memory>
#include <optional>

#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "game/core/DriverSettings.h"
#include "game/core/Singleton.h"
#include "game/services/CAdSettings.h"
#include "game/services/CBaseAd.h"

namespace mossgrove {

class CAdManager : public Singleton<CAdManager> {
 public:
  using Callback = std::function<void()>;

  CAdManager() = default;
  ~CAdManager();
  CAdManager(const CAdManager&) = delete;
  CAdManager& operator=(const CAdManager&) = delete;

  /// The implementation; none while locked or before Init.
  std::unique_ptr<CBaseAd> m_AdInstance;
  eng::Subject<eng::Unit> OnInterstitialLoaded;
  eng::Subject<eng::Unit> OnRewardBasedVideoLoaded;
  eng::Subject<eng::Unit> OnRewardBasedVideoFail;
  /// The lock when no driver exists.
  bool bLockWithoutDriver = true;

  /// Makes the group; unless locked, a CNetworkAd (replacing an earlier one) that loads a reward video.
  /// `driver` gives the lock from then on; without one bLockWithoutDriver does.
  void Init(const DriverSettings* driver = nullptr);
  /// Drops the implementation and the group (application end, tests).
  void Dispose();

  void RequestRewardBasedVideo();
  void RequestInterstitial();
  void ShowPanel();
  bool IsLoadedBasedVideo();
  bool IsLoadedInterstitial();
  bool IsLoadedPanel();
  /// Plays the reward video; `callbackReward` runs when its reward is granted, `callBackClose` when it
  /// closes. Locked or without an implementation, nothing is shown and neither runs.
  void ShowRewardBasedVideo(Callback callbackReward, Callback callBackClose);
  /// Shows the interstitial; when it closes, `callback` runs and the next interstitial is asked for.
  void ShowInterstitial(Callback callback);

  void HandleInterstitialLoaded();
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFail();

  /// The driver's bLock (bLockWithoutDriver without a driver).
  bool IsLock() const;
  const CAdSettings& settings() const { return m_settings; }
  void SetSettings(CAdSettings settings) { m_settings = std::move(settings); }

 private:
  /// The driver's bLock as Init was given it; none without a driver.
  std::optional<bool> m_DriverLock;
  CAdSettings m_settings;
  std::unique_ptr<eng::DisposableGroup> m_Disposable;
};

}  // namespace mossgrove
