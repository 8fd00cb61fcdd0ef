#pragma once
// CBaseAd is the base of the advert implementations that CAdManager holds: every operation of the base does
// nothing or answers false, and the shared handlers pass the service's news on to the facade
// (loaded, failed) or run the callbacks the last show left (reward granted, video closed, interstitial
// finished). Owned by CAdManager; main thread only.
#include <functional>

namespace mossgrove {

class CBaseAd {
 public:
  using Callback = std::function<void()>;

  virtual ~CBaseAd() = default;

  /// Run when a reward video grants its reward, or when an interstitial closes.
  Callback m_CallbackReward;
  /// Run when a reward video closes.
  Callback m_CallbackRewardClose;

  virtual void Init() {}
  virtual void Dispose() {}
  virtual void RequestBanner() {}
  virtual bool IsLoadedPanel() { return false; }
  virtual void ShowPanel() {}
  virtual void HidePanel() {}
  virtual void RequestInterstitial() {}
  virtual bool IsLoadedInterstitial() { return false; }
  virtual void ShowInterstitial(Callback /*callback*/) {}
  virtual void RequestRewardBasedVideo() {}
  virtual bool IsLoadedBasedVideo() { return false; }
  virtual void ShowRewardBasedVideo(Callback /*callbackReward*/, Callback /*callbackClose*/) {}

 protected:
  void HandleInterstitialLoadedCallback();
  void HandleRewardBasedVideoLoadedCallback();
  void HandleRewardBasedVideoFailCallback();
  void HandleInterstitialFinished() { Run(m_CallbackReward); }
  void HandleRewardBasedFinished() { Run(m_CallbackReward); }
  void HandleRewardBasedVideoClose() { Run(m_CallbackRewardClose); }

 private:
  // A copy runs, so a callback that shows the next advert (and so replaces itself) is safe.
  static void Run(const Callback& callback) {
    if (Callback c = callback) c();
  }
};

}  // namespace mossgrove
