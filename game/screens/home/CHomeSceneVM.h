#pragma once
// CHomeSceneVM is the home HUD "Panel_Home", standing over the stage cube: the player's apples and medals,
// the chosen character, the selected stage's title, colour, apple picture and apples collected, and the
// list of that stage's six courses (CHomeCourseComponent items in the "(DynamicComponent)Course"
// container, three to a row). Its InitComponent asks the home logic controller to load the cube, which
// then calls SetStage with the stage last chosen and on every later choice. The Setting, Character and
// Ads buttons open their screens (Ads stays hidden here). Created, preloaded, opened and destroyed by the
// home scene's loading job.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/rx/Disposable.h"
#include "game/ui/BaseMediator.h"

namespace mossgrove {

class ButtonUI;
class CDynamicComponent;
class CHomeCourseComponent;
class ImageUI;
class TextUI;

class CHomeSceneVM : public BaseMediator {
 public:
  static constexpr int kCourseItems = 6;
  static constexpr int kColumns = 3;
  /// Space between two course items, in canvas units.
  static constexpr float kItemSpacing = 30.0f;

  CHomeSceneVM();
  ~CHomeSceneVM() override;

  void InitComponent() override;
  /// The base open, then the home music "BGM_01", then the character picture.
  void Open() override;
  /// The base step; the first frame the HUD is open with a stage shown, logs "Home HUD open: stage N"
  /// (where start-up measurements stop).
  void Update() override;
  /// Apples and medals texts from the player record.
  void SetValue();
  /// Shows the picture of the selected character only.
  void RefreshCharacter();
  /// Title, colour, apple picture and apples of stage `stageID`, and its courses in the list.
  void SetStage(uint32_t stageID);
  void DestroyAll() override;

  const std::vector<std::unique_ptr<CHomeCourseComponent>>& courseList() const { return m_CourseList; }
  uint32_t stage() const { return m_StageID; }
  TextUI* appleAmountText() const { return textAppleAmount; }
  TextUI* medalAmountText() const { return textMedalAmount; }
  TextUI* stageAppleAmountText() const { return textStageAppleAmount; }
  TextUI* stageNumText() const { return textStageNum; }
  ButtonUI* settingButton() const { return btnSetting; }
  ButtonUI* characterButton() const { return btnCharacter; }
  ButtonUI* adsButton() const { return btnAds; }
  ImageUI* bubbleStage() const { return imgBubbleStage; }
  ImageUI* stageApple() const { return imgStageApple; }
  ImageUI* character(int i) const { return i >= 1 && i <= 3 ? m_imgCharacter[i - 1] : nullptr; }

 private:
  void PlaceCourseItem(int index);

  TextUI* textAppleAmount = nullptr;
  TextUI* textMedalAmount = nullptr;
  TextUI* textStageAppleAmount = nullptr;
  TextUI* textStageNum = nullptr;
  ButtonUI* btnSetting = nullptr;
  ButtonUI* btnCharacter = nullptr;
  ButtonUI* btnAds = nullptr;
  ImageUI* m_imgCharacter[3] = {nullptr, nullptr, nullptr};
  ImageUI* imgBubbleStage = nullptr;
  ImageUI* imgStageApple = nullptr;
  CDynamicComponent* m_CourseComponentRoot = nullptr;
  std::vector<std::unique_ptr<CHomeCourseComponent>> m_CourseList;
  uint32_t m_StageID = 0;
  bool m_ShownLogged = false;
  eng::DisposableGroup m_Disposable;
  // The stage's apple picture answers later; only the answer for the stage still shown is used.
  std::shared_ptr<uint32_t> m_pictureFor = std::make_shared<uint32_t>(0);
};

}  // namespace mossgrove
