#pragma once
// CKeyboardActions gives the desktop's keys their meaning on the game's screens, once a frame from the
// driver's step:
// - Escape is the platform's back action (Android's back key reads as Escape too). It walks one chain of
//   links, first to last, and the first link that takes the press ends it: the top screen goes back (its
//   own way back pressed, as a tap on it would: Exit, Close, Cancel, or OK on a notice that has only
//   that); in a course with no screen over the HUD the in-game menu opens (the HUD's gear pressed); at home
//   with nothing open nothing happens and nothing is asked. A screen on top that has no way back (the
//   ready-go count, a loading screen, the clear and lose screens' steps, the tutorial's overlay) takes the
//   press and does nothing, so the menu never opens beneath it. A new back behaviour is one more link in
//   BackChain().
// - Enter and space press the top screen's one forward button as a tap would: OK, the clear screen's OK
//   steps and Next, Replay when Next is not offered, and the network notice's retry. With no screen over
//   the HUD or the home screen they do nothing (Finish stays a deliberate tap).
// Held by nobody: stateless, main thread only.
#include <functional>
#include <vector>

namespace mossgrove {

class BaseMediator;
class UIManager;

class CKeyboardActions {
 public:
  /// One link of the back chain: true when it took the press.
  using BackLink = std::function<bool(UIManager& ui)>;

  /// Reads this frame's keys and acts on them (nothing without a UI manager).
  static void Step(UIManager* ui);
  /// The back action, as Escape gives it; true when a link took it.
  static bool Back(UIManager& ui);
  /// The forward action, as Enter and space give it; true when a button was pressed.
  static bool Confirm(UIManager& ui);

  /// The back chain in its order.
  static const std::vector<BackLink>& BackChain();
  /// The open screen on top of everything but the scene's own screen (the HUD, the home screen), or null.
  static BaseMediator* TopScreen(const UIManager& ui);

 private:
  static bool CloseTopScreen(UIManager& ui);
  static bool OpenGameMenu(UIManager& ui);
};

}  // namespace mossgrove
