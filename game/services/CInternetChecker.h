#pragma once
// CInternetChecker makes sure the device has a network before a web page is asked for. CheckInternet
// asks the system; online, the waiting continuation runs at once (before CheckInternet returns); offline,
// the network-error screen offers a retry (one second of the mini-loading wheel, then a new check) and an
// exit (the request is dropped). The driver initialises it at start and advances it every frame. A
// Singleton for the whole process; main thread only.
#include <functional>

#include "game/core/Singleton.h"

namespace mossgrove {

class CInternetChecker : public Singleton<CInternetChecker> {
 public:
  enum class eStatus { None = 0, Connected = 1, DisConnected = 2, ShowLoading = 3 };
  using callback = std::function<void()>;

  /// How long the mini-loading wheel turns before a retry checks again.
  static constexpr float kRetryWait = 1.0f;
  /// How long after a check the per-frame step checks once more while connected.
  static constexpr float kRecheckWait = 0.25f;

  void Init();
  /// Asks whether any network is reachable; runs `callBack` once it is. Returns whether it was.
  bool CheckInternet(callback callBack);
  void ChangeStatus(eStatus status);
  /// Every frame (the driver): advances a pending check.
  void Update();

  eStatus eInternetStatus = eStatus::None;
  bool bBeginCheck = false;
  float m_fLastTime = 0;
  float m_fLastTimeCheckInternet = 0;

  /// Whether a continuation is waiting (read by tests).
  bool HasPending() const { return static_cast<bool>(m_pCallback); }

 private:
  void UpdateStatus();
  static float Now();

  callback m_pCallback;
};

}  // namespace mossgrove
