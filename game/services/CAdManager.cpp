/*
 * Puts the same two checks, the lock and the presence of an implementation, in front of every
 * request and show before passing it to m_AdInstance. Init rebuilds that state from nothing and
 * may be called again; Dispose leaves the manager in the state where unlocked queries answer
 * false. The Handle functions turn advert results into notifications, under the lock alone.
 */
#include "game/services/CAdManager.h"

#include "game/services/CNetworkAd.h"

namespace mossgrove {

CAdManager::~CAdManager() {
  Dispose();
}

bool CAdManager::IsLock() const {
  return m_DriverLock ? *m_DriverLock : bLockWithoutDriver;
}

void CAdManager::Init(const DriverSettings* driver) {
  // Clearing first lets an Init without a driver fall back to bLockWithoutDriver. The driver's
  // value is copied, so a later change to it counts only after another Init.
  m_DriverLock.reset();
  if (driver) m_DriverLock = driver->bLock;
  if (m_Disposable) m_Disposable->Dispose();
  m_Disposable = std::make_unique<eng::DisposableGroup>();
  // The old implementation goes before the lock is tested, so an Init that locks also ends adverts
  // set up earlier.
  if (m_AdInstance) m_AdInstance->Dispose();
  m_AdInstance.reset();
  if (IsLock()) return;
  m_AdInstance = std::make_unique<CNetworkAd>(m_settings);
  RequestRewardBasedVideo();
}

void CAdManager::Dispose() {
  if (m_AdInstance) m_AdInstance->Dispose();
  m_AdInstance.reset();
  if (m_Disposable) m_Disposable->Dispose();
  m_Disposable.reset();
}

void CAdManager::RequestRewardBasedVideo() {
  if (!IsLock() && m_AdInstance) m_AdInstance->RequestRewardBasedVideo();
}

void CAdManager::RequestInterstitial() {
  if (!IsLock() && m_AdInstance) m_AdInstance->RequestInterstitial();
}

void CAdManager::ShowPanel() {
  if (!IsLock() && m_AdInstance) m_AdInstance->ShowPanel();
}

bool CAdManager::IsLoadedBasedVideo() {
  if (IsLock()) return true;
  return m_AdInstance && m_AdInstance->IsLoadedBasedVideo();
}

bool CAdManager::IsLoadedInterstitial() {
  if (IsLock()) return true;
  return m_AdInstance && m_AdInstance->IsLoadedInterstitial();
}

bool CAdManager::IsLoadedPanel() {
  if (IsLock()) return true;
  return m_AdInstance && m_AdInstance->IsLoadedPanel();
}

void CAdManager::ShowRewardBasedVideo(Callback callbackReward, Callback callBackClose) {
  if (IsLock() || !m_AdInstance) return;
  // Either callback may be empty; the wrappers test for that, since calling an empty std::function
  // throws.
  m_AdInstance->ShowRewardBasedVideo(
      [callbackReward = std::move(callbackReward)] {
        if (callbackReward) callbackReward();
      },
      [callBackClose = std::move(callBackClose)] {
        if (callBackClose) callBackClose();
      });
}

void CAdManager::ShowInterstitial(Callback callback) {
  // The callback is dropped here too, so a caller cannot count on it to continue.
  if (IsLock() || !m_AdInstance) return;
  m_AdInstance->ShowInterstitial([this, callback = std::move(callback)] {
    if (callback) callback();
    // Tested again because the callback may have called Dispose or a locking Init.
    if (m_AdInstance) m_AdInstance->RequestInterstitial();
  });
}

void CAdManager::HandleInterstitialLoaded() {
  if (!IsLock()) OnInterstitialLoaded.OnNext(eng::Unit{});
}

void CAdManager::HandleRewardBasedVideoLoaded() {
  if (!IsLock()) OnRewardBasedVideoLoaded.OnNext(eng::Unit{});
}

void CAdManager::HandleRewardBasedVideoFail() {
  if (!IsLock()) OnRewardBasedVideoFail.OnNext(eng::Unit{});
}

}  // namespace mossgrove
