#pragma once
// CGameSettingVM is the in-game menu ("Panel_Game_Settings"), opened from the HUD's Setting during a
// course: the player's apples and medals, the apples and medals won on this course, the routes found on
// this course as pages of nine route pictures (CPatternManager), sound on and off, the guide, Home and
// Exit. Opening it does not pause the battle. Made and preloaded by the game scene's loading job, which
// destroys it with the scene; the battle's clear state refreshes it, so a route found now is on page 1
// the next time it opens. The default style.
//
// Home leaves for the home scene 0.5 s later; from that press on Exit, Guide and Home do nothing, so a
// second press in that half second cannot load the home scene twice.
#include <cstdint>

#include "engine/rx/Disposable.h"
#include "game/board/CPatternManager.h"
#include "game/ui/BaseMediator.h"

namespace mossgrove {

class ButtonUI;
class ImageUI;
class TextUI;

class CGameSettingVM : public BaseMediator {
 public:
  static constexpr int kSlots = 9;

  CGameSettingVM();
  ~CGameSettingVM() override;

  void InitComponent() override;
  /// The numbers, the medals and the route pages (back on page 1). Called at binding and after a clear.
  void RefreshData();
  /// Sound_On shown exactly while the player's sound is off, Sound_Off exactly while it is on.
  void RefreshButtonSound();
  /// The page arrows (none beyond the first and last page) and the page label ("2/5").
  void RefreshButton();
  void MoveRight();
  void MoveLeft();
  void DestroyAll() override;

  void OnClickSoundOn();
  void OnClickSoundOff();
  void OnClickExit();
  void OnClickGuide();
  void OnClickHome();

  int PageIndex() const { return m_PageIndex; }
  int PageCount() const { return m_PageCount; }
  bool IsClose() const { return m_IsClose; }
  uint32_t StageID() const { return m_StageID; }
  uint32_t CourseID() const { return m_CourseID; }
  const CPatternManager& Patterns() const { return m_PatternManager; }

 private:
  ButtonUI* btnExit = nullptr;
  ButtonUI* btnSound_On = nullptr;
  ButtonUI* btnSound_Off = nullptr;
  ButtonUI* btnGuide = nullptr;
  ButtonUI* btnHome = nullptr;
  ButtonUI* btnLeft = nullptr;
  ButtonUI* btnRight = nullptr;
  TextUI* txtAppleAmount = nullptr;
  TextUI* txtMedal = nullptr;
  TextUI* txtAppleCollect = nullptr;
  ImageUI* imgMedal1 = nullptr;
  ImageUI* imgMedal2 = nullptr;
  ImageUI* imgMedal3 = nullptr;
  TextUI* txtPage = nullptr;
  uint32_t m_StageID = 1;
  uint32_t m_CourseID = 11;
  int m_PageIndex = 1;
  int m_PageCount = 3;
  CPatternManager m_PatternManager;
  bool m_IsClose = false;
};

}  // namespace mossgrove
