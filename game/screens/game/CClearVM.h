#pragma once
// CClearVM is the clear screen ("Panel_Game_Clear"). It walks the player through the outcome of a cleared
// course in up to five sub-panels, one shown at a time: course cleared (with the apple message), one
// medal won (one panel per medal, in the order the rating gave them), a new character, a further stage
// opened, and the summary with Home, Next and Replay. Between the first panels and the summary it hands
// over to the reward offer in clear mode, whose decline comes back to the summary (or first to a
// newly opened stage). A screen of the game scene, made and preloaded by its loading job and opened by
// the battle's clear state; the default style.
#include <memory>
#include <vector>

#include "engine/rx/Disposable.h"
#include "game/battle/eClearStatus.h"
#include "game/ui/BaseMediator.h"

namespace mossgrove {

class ButtonUI;
class ImageUI;
class TextUI;

class CClearVM : public BaseMediator {
 public:
  enum class eSubPanel { None, ClearCourse, GetMedal, OpenCharacter, OpenNextStage, ClearStage };
  static constexpr float kMusicDelay = 1.528f;

  CClearVM();
  ~CClearVM() override;

  void InitComponent() override;
  void Open() override;
  void DestroyAll() override;

  /// The course-cleared panel for this rating.
  void EnterClearCouse(std::vector<eClearStatus> clearStatus);
  /// The medal panel for the first status of the list, which becomes both the queue of statuses still to
  /// show and the clear's statuses.
  void EnterClearGetMedal(std::vector<eClearStatus> queueStatus);
  /// The summary, or first the next-stage panel when the player's apples open a further stage now.
  void EnterClearStage();
  void EnterOpenNextStage();
  void EnterOpenCharacter(int charID);
  /// Hands over to the reward offer in clear mode.
  void OpenAdClear();
  /// The clear jingle, then the play music again 1.528 s later.
  void PlaySound16();

  void OnClickClearCourseOK();
  void OnClickGetMedalOK();
  void OnClickReplay();
  void OnClickNext();
  void OnClickHome();

  eSubPanel Shown() const { return m_Shown; }
  const std::vector<eClearStatus>& ClearStatus() const { return *m_ClearStatus; }
  bool IsNextInteractable() const;

 private:
  void ShowOnly(eSubPanel panel);
  void ShowMedalFrom(std::shared_ptr<std::vector<eClearStatus>> queue);

  eng::GameObject* m_Panels[6] = {};
  ButtonUI* m_BtnClearCourseOK = nullptr;
  ButtonUI* m_GetMedalOK = nullptr;
  ButtonUI* m_OpenCharacterOK = nullptr;
  ButtonUI* m_OpenStageOK = nullptr;
  ButtonUI* m_BtnHome = nullptr;
  ButtonUI* m_BtnNext = nullptr;
  ButtonUI* m_BtnReplay = nullptr;
  TextUI* m_ClearCourse_Content = nullptr;
  TextUI* m_ClearStage_Content = nullptr;
  ImageUI* m_Medal_EN[3] = {};
  ImageUI* m_Medal_JP[3] = {};
  ImageUI* m_Img_Char2_EN = nullptr;
  ImageUI* m_Img_Char2_JP = nullptr;
  ImageUI* m_Img_Char3_EN = nullptr;
  ImageUI* m_Img_Char3_JP = nullptr;
  ImageUI* m_OpenStageBackground = nullptr;
  ImageUI* m_StageIcon = nullptr;
  TextUI* m_Stage_EN = nullptr;
  TextUI* m_Stage_JP = nullptr;
  TextUI* m_StageInfo_EN = nullptr;
  TextUI* m_StageInfo_JP = nullptr;
  // One list serves as the clear's statuses and as the medal queue: taking a medal off the queue takes
  // it off the statuses too.
  std::shared_ptr<std::vector<eClearStatus>> m_ClearStatus = std::make_shared<std::vector<eClearStatus>>();
  std::shared_ptr<std::vector<eClearStatus>> m_QueueClearMedal = m_ClearStatus;
  eSubPanel m_Shown = eSubPanel::None;
  eng::DisposableGroup m_Disposable;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace mossgrove
