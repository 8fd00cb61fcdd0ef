#pragma once
// CGameAdVM is the in-game reward offer ("Panel_Game_Ads"), between a result screen's first panels and its
// summary: watching the whole reward video gives another try at the same board (the battle's Retry, with
// the pieces where the player left them); declining goes back to the clear screen's summary or the lose
// screen's game-over panel. Its view button is pressable only while a video is loaded: it is checked a
// second after the offer opens and again on every loaded or failed notice of the advert facade, and a
// missing video is asked for a second after each check that finds none. A screen of the game scene,
// made and preloaded by its loading job and opened by the result screens; the default style.
#include <memory>

#include "engine/rx/Disposable.h"
#include "game/ui/BaseMediator.h"

namespace mossgrove {

class ButtonUI;

class CGameAdVM : public BaseMediator {
 public:
  enum class AdType { Clear = 0, Lose = 1 };
  static constexpr float kCheckDelay = 1.0f;
  static constexpr float kRequestDelay = 1.0f;
  static constexpr float kRewardDelay = 0.1f;

  CGameAdVM();
  ~CGameAdVM() override;

  void InitComponent() override;
  void Open() override;
  void DestroyAll() override;

  void EnterClear();
  void EnterLose();
  /// A second later: the view button of the player's language pressable exactly while a video is
  /// loaded; without one, a load is asked for a second after that.
  void CheckButtonViewAd();
  void ViewAd();
  void ViewAdCompleted();
  void OnCancel();
  void OnClickMedal();

  AdType Type() const { return m_AdType; }
  /// The view button of the player's language, or null.
  ButtonUI* ViewButton() const;

 private:
  void Check();

  ButtonUI* m_BtnViewAd_EN = nullptr;
  ButtonUI* m_BtnViewAd_JP = nullptr;
  ButtonUI* m_BtnCancel_EN = nullptr;
  ButtonUI* m_BtnCancel_JP = nullptr;
  ButtonUI* m_BtnGuide_EN = nullptr;
  ButtonUI* m_BtnGuide_JP = nullptr;
  eng::GameObject* m_Panel_Clear = nullptr;
  eng::GameObject* m_Panel_Lose = nullptr;
  AdType m_AdType = AdType::Clear;
  bool m_Rewarded = false;
  eng::DisposableGroup m_Disposable;
  eng::DisposableGroup m_AdNotices;
  // The advert service keeps the video's callbacks; they find the screen gone rather than freed.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace mossgrove
