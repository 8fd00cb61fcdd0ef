#pragma once
// CHomeCharacterVM is the character choice "Panel_Home_Character", sliding up from below over the home
// HUD: the three animals, each owned and chosen, owned, or still waiting for medals (the player's medals
// against the ones it needs). Choosing an owned animal makes it the one that rolls in the next course and
// switches the HUD's portrait at once; the medal buttons open the guide on its medal page. Made,
// preloaded and destroyed by the home scene's loading job.
#include <array>

#include "engine/rx/Disposable.h"
#include "game/ui/BaseMediator.h"

namespace eng {
class GameObject;
}

namespace mossgrove {

class ButtonUI;
class ImageUI;
class TextUI;

/// One character slot: the groups "Selected", "NotSelected" and "NotHave" under its button, its medal
/// texts and its two icons. Owned by the character screen; the objects by its panel.
class CHomeCharacterUI {
 public:
  eng::GameObject* SelectedGroup = nullptr;
  eng::GameObject* NoSelectedGroup = nullptr;
  eng::GameObject* NotHaveGroup = nullptr;
  TextUI* MedalHave = nullptr;
  TextUI* MedalRequired = nullptr;
  ImageUI* Have = nullptr;
  ImageUI* NotHave = nullptr;

  void SetSelected();
  void SetNotSelected();
  void SetNotHave();

 private:
  void Show(bool selected, bool notSelected, bool notHave);
};

class CHomeCharacterVM : public BaseMediator {
 public:
  CHomeCharacterVM();
  ~CHomeCharacterVM() override;

  void InitComponent() override;
  void DestroyAll() override;

  void Refresh();
  void OnClickCharacter(int index);
  /// The guide on its medal page, over this screen.
  void OnClickMedal();

  const CHomeCharacterUI& character(int index) const { return characters[static_cast<size_t>(index)]; }

 private:
  std::array<CHomeCharacterUI, 3> characters;
  eng::DisposableGroup m_Disposable;
};

}  // namespace mossgrove
