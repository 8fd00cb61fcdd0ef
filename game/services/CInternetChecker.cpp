/*
 * Runs a continuation once a network is reachable, as a small state machine. CheckInternet stores
 * the continuation and turns the answer into a status; ChangeStatus does the work of entering that
 * status, and Update handles the waits that follow. The error screen's buttons feed back into
 * ChangeStatus.
 */
#include "game/services/CInternetChecker.h"

#include "engine/core/Time.h"
#include "engine/net/NetworkStatus.h"
#include "game/services/CStatusScreens.h"

namespace mossgrove {

float CInternetChecker::Now() {
  return static_cast<float>(eng::Time::unscaledTime());
}

void CInternetChecker::Init() {
  ChangeStatus(eStatus::None);
  m_fLastTimeCheckInternet = Now();
  bBeginCheck = false;
}

bool CInternetChecker::CheckInternet(callback callBack) {
  bBeginCheck = true;
  m_pCallback = std::move(callBack);
  const bool reachable = eng::net::NetworkStatus::AnyNetworkReachable();
  ChangeStatus(reachable ? eStatus::Connected : eStatus::DisConnected);
  return reachable;
}

void CInternetChecker::ChangeStatus(eStatus status) {
  // Entering the current status again does nothing, so its screen is not shown twice and its timer
  // is not restarted.
  if (status == eInternetStatus) return;
  eInternetStatus = status;
  // Starts the clock that the retry wait in UpdateStatus is measured from.
  m_fLastTime = Now();
  switch (status) {
    case eStatus::Connected: {
      // The continuation may start another check: it is taken out before it runs.
      callback run = std::move(m_pCallback);
      m_pCallback = nullptr;
      if (run) run();
      ChangeStatus(eStatus::None);
      break;
    }
    case eStatus::DisConnected:
      CStatusScreens::ShowNetWorkError(
          [this] {
            CStatusScreens::HideNetWorkError();
            ChangeStatus(eStatus::ShowLoading);
          },
          [this] {
            CStatusScreens::HideNetWorkError();
            // Exit drops the request, so the continuation never runs.
            m_pCallback = nullptr;
            ChangeStatus(eStatus::None);
          });
      break;
    case eStatus::ShowLoading:
      CStatusScreens::ShowMiniLoading();
      break;
    case eStatus::None:
      break;
  }
}

void CInternetChecker::Update() {
  if (bBeginCheck) UpdateStatus();
}

void CInternetChecker::UpdateStatus() {
  const float now = Now();
  switch (eInternetStatus) {
    case eStatus::ShowLoading:
      if (now - m_fLastTime >= kRetryWait) {
        CStatusScreens::HideMiniLoading();
        // Hands the same continuation to a new check. If that is offline too, the status moves
        // from ShowLoading to DisConnected and the error screen returns.
        CheckInternet(std::move(m_pCallback));
      }
      break;
    case eStatus::DisConnected:
      if (!CStatusScreens::IsShowNetworkError()) {
        // Closed by other means: shown again, and the per-frame step rests.
        eInternetStatus = eStatus::None;
        ChangeStatus(eStatus::DisConnected);
        bBeginCheck = false;
      }
      break;
    case eStatus::Connected:
      if (now - m_fLastTimeCheckInternet >= kRecheckWait) {
        CheckInternet(std::move(m_pCallback));
        m_fLastTimeCheckInternet = now;
        bBeginCheck = false;
      }
      break;
    case eStatus::None:
      break;
  }
}

}  // namespace mossgrove
