#pragma once
// CWindowManager holds the screens every scene shares: the mini-loading wheel, the network-error screen and
// the notice that the progress could not be saved. The init scene preloads them; the connectivity checker
// and the settings open and close the first two, a failed save of the player record opens the notice. A
// Singleton for the whole process; Dispose (application end) destroys the screens.
#include <functional>
#include <memory>

#include "game/core/Singleton.h"

namespace mossgrove {

class CMiniloadingMediator;
class CNetworkErrorMediator;
class CSaveErrorMediator;

class CWindowManager : public Singleton<CWindowManager> {
 public:
  CWindowManager();
  ~CWindowManager();

  /// Creates the screens (once), preloads their panels and shows the save notice on every failed save.
  void Preload();
  void ShowMiniLoading();
  void HideMiniLoading();
  /// Gives the screen its two button actions and opens it.
  void ShowNetWorkError(std::function<void()> refreshEvent, std::function<void()> exitCallback);
  void HideNetWorkError();
  bool IsShowNetworkError() const;
  /// Opens the notice that the progress could not be saved.
  void ShowSaveError();
  bool IsShowSaveError() const;
  void Dispose();

  CMiniloadingMediator* miniLoading() const { return m_Miniloading.get(); }
  CNetworkErrorMediator* networkError() const { return m_NetworkError.get(); }
  CSaveErrorMediator* saveError() const { return m_SaveError.get(); }

 private:
  std::unique_ptr<CMiniloadingMediator> m_Miniloading;
  std::unique_ptr<CNetworkErrorMediator> m_NetworkError;
  std::unique_ptr<CSaveErrorMediator> m_SaveError;
};

}  // namespace mossgrove
