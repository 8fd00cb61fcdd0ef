#pragma once
// CSaveErrorMediator is the notice "Panel_Save_Error": the player's progress could not be written (the log
// says why); the game keeps it in memory and writes it with the next save that can. OK ("(Button)OK")
// closes it. Its texts follow the player's language. Created and owned by the window manager for the whole
// run and opened by it whenever a save of the player record fails.
#include "engine/rx/Disposable.h"
#include "game/ui/BaseMediator.h"

namespace mossgrove {

class ButtonUI;

class CSaveErrorMediator : public BaseMediator {
 public:
  CSaveErrorMediator();
  ~CSaveErrorMediator() override;

  void InitComponent() override;
  void DestroyAll() override;
  void OnButtonOK_Click();

 private:
  ButtonUI* m_ButtonOK = nullptr;
  eng::DisposableGroup m_Disposable;
};

}  // namespace mossgrove
