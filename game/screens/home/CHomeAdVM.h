#pragma once
// CHomeAdVM is the home reward offer "Panel_Home_Ads": a short video for one apple, at most once every
// 30 minutes of the device clock. Two seconds into a home visit it starts watching, every frame, for the
// time since the last watched video to reach 1800 s, and then opens itself, once per visit. Its view
// button is pressable only while a video is loaded (a load is asked for every second until one is).
// A watched video shows the apple gained; if that apple opens the next stage, its OK shows the stage's
// page with the stage's colour, icon and "Stage N". Slides up from below; made, preloaded and destroyed
// by the home scene's loading job, so the self-opening restarts with every visit.
#include <memory>

#include "engine/rx/Disposable.h"
#include "game/ui/BaseMediator.h"

namespace eng {
class GameObject;
}

namespace mossgrove {

class ButtonUI;
class ImageUI;
class TextUI;

class CHomeAdVM : public BaseMediator {
 public:
  static constexpr float kFirstCheckDelay = 2.0f;
  static constexpr float kCheckDelay = 1.0f;
  static constexpr float kRequestDelay = 1.0f;
  static constexpr float kRewardDelay = 0.1f;

  CHomeAdVM();
  ~CHomeAdVM() override;

  void InitComponent() override;
  void Open() override;
  void DestroyAll() override;

  /// From now on, every frame while closed and not yet opened this visit: opens when a video may be
  /// watched again.
  void CheckOpen();
  /// A second later: the view button of the player's language pressable exactly while a video is
  /// loaded; without one, a load is asked for a second after that. The service's loaded and failed
  /// notices check again, so a load is asked for every second until one is.
  void CheckButtonViewAd();
  void BeginViewAds();
  void OnViewAdSuccess();
  void OnButtonGetOK_Click();
  /// The guide on its apple page, over this screen.
  void OpenGuide();

  bool openedAd() const { return m_OpenedAd; }
  ButtonUI* ViewButton() const;
  eng::GameObject* movieView() const { return Panel_Movie; }
  eng::GameObject* getView() const { return Panel_Get; }
  eng::GameObject* openStageView() const { return Panel_OpenStage; }
  ImageUI* openStageBackground() const { return OpenStageBackground; }
  ImageUI* stageIcon() const { return StageIcon; }
  TextUI* stageText(bool japanese) const { return japanese ? Stage_JP : Stage_EN; }

 private:
  void Check();
  void ShowView(eng::GameObject* view);

  ButtonUI* Exit = nullptr;
  ButtonUI* ViewAdsJP = nullptr;
  ButtonUI* ViewAdsEN = nullptr;
  ImageUI* OpenStageBackground = nullptr;
  ImageUI* StageIcon = nullptr;
  TextUI* Stage_JP = nullptr;
  TextUI* Stage_EN = nullptr;
  eng::GameObject* Panel_Movie = nullptr;
  eng::GameObject* Panel_Get = nullptr;
  eng::GameObject* Panel_OpenStage = nullptr;
  bool m_OpenedAd = false;
  bool m_Rewarded = false;
  eng::DisposableGroup m_Disposable;
  eng::DisposableGroup m_AdNotices;
  // The advert service and the texture cache answer later; they find the screen gone rather than freed.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace mossgrove
