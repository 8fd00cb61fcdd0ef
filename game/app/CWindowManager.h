#pragma once
// CWindowManager holds the two screens every scene shares: the mini-loading wheel and the network-error
// screen. The init scene preloads them; the connectivity checker and the settings open and close them. A
// Singleton for the whole process; Dispose (application end) destroys both screens.
#include <functional>
#include <memory>

#include "game/core/Singleton.h"

namespace mossgrove {

class CMiniloadingMediator;
class CNetworkErrorMediator;

class CWindowManager : public Singleton<CWindowManager> {
 public:
  CWindowManager();
  ~CWindowManager();

  /// Creates both screens (once) and preloads their panels.
  void Preload();
  void ShowMiniLoading();
  void HideMiniLoading();
  /// Gives the screen its two button actions and opens it.
  void ShowNetWorkError(std::function<void()> refreshEvent, std::function<void()> exitCallback);
  void HideNetWorkError();
  bool IsShowNetworkError() const;
  void Dispose();

  CMiniloadingMediator* miniLoading() const { return m_Miniloading.get(); }
  CNetworkErrorMediator* networkError() const { return m_NetworkError.get(); }

 private:
  std::unique_ptr<CMiniloadingMediator> m_Miniloading;
  std::unique_ptr<CNetworkErrorMediator> m_NetworkError;
};

}  // namespace mossgrove
