#pragma once
// CNetworkErrorMediator is the one failure screen the player ever sees: the network cannot be reached. It
// offers a retry and an exit whose actions the caller supplies just before opening it; it never closes
// itself. The retry is bound in both languages ("(Button)Update_JP" and "(Button)Update_EN"), the language
// rule is applied at binding and again whenever the player's language changes. Created and owned by the
// window manager for the whole run.
#include <functional>

#include "engine/rx/Disposable.h"
#include "game/ui/BaseMediator.h"

namespace mossgrove {

class ButtonUI;

class CNetworkErrorMediator : public BaseMediator {
 public:
  CNetworkErrorMediator();
  ~CNetworkErrorMediator() override;

  void InitComponent() override;
  void DestroyAll() override;

  void SetCallback(std::function<void()> refreshEvent, std::function<void()> exitCallback);
  void OnButtonRefresh_Click();
  void OnButtonExit_Click();

  std::function<void()> OnRefresh;
  std::function<void()> OnExit;

 private:
  ButtonUI* m_ButtonRefresh_JP = nullptr;
  ButtonUI* m_ButtonRefresh_EN = nullptr;
  ButtonUI* m_ButtonExit = nullptr;
  eng::DisposableGroup m_Disposable;
};

}  // namespace mossgrove
