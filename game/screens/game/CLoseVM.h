#pragma once
// CLoseVM is the lose screen ("Panel_Game_Lose"). The battle's lose state opens it on its first panel
// (the lose sound, then the play music again 5 s later); LoseOK hands over to the reward offer in lose
// mode, whose decline brings the screen back on its game-over panel with Home, Next and Replay. It closes
// whenever the battle leaves its lose state (a retry). A screen of the game scene, made and preloaded by
// its loading job; the default style.
//
// Replay and Home hide the board for leaving and load their scene 0.5 s later (the timer is not the
// screen's: it runs even when the screen is gone); Next makes the course's next course current and loads
// the game scene at once. Next is pressable when the player's opened stages reach the next course's
// stage, decided once at binding.
#include <cstdint>

#include "engine/rx/Disposable.h"
#include "game/ui/BaseMediator.h"

namespace mossgrove {

class ButtonUI;

class CLoseVM : public BaseMediator {
 public:
  static constexpr float kMusicDelay = 5.015f;

  CLoseVM();
  ~CLoseVM() override;

  void InitComponent() override;
  /// The first panel, with the lose sound.
  void EnterLose();
  /// The game-over panel (after the offer was declined).
  void EnterGameOver();
  void DestroyAll() override;

  void OnClickLoseOK();
  void OnClickReplay();
  void OnClickHome();
  void OnClickNext();

  bool IsNextInteractable() const;
  /// The course Next goes to, taken at binding (0 for none).
  uint32_t NextCourse() const { return m_NextCourse; }

 private:
  eng::GameObject* m_Panel_Lose = nullptr;
  eng::GameObject* m_Panel_GameOver = nullptr;
  ButtonUI* m_BtnLoseOK = nullptr;
  ButtonUI* m_BtnHome = nullptr;
  ButtonUI* m_BtnNext = nullptr;
  ButtonUI* m_BtnReplay = nullptr;
  uint32_t m_NextCourse = 0;
  eng::DisposableGroup m_Disposable;
};

}  // namespace mossgrove
