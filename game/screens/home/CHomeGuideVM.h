#pragma once
// CHomeGuideVM is the guide "Panel_Guide": a list of topics and, per topic, a detail view of six
// full-screen pages on a CSlideActor (0 and 1 how to play, 2 medals, 3 characters, 4 the route
// collection, 5 apples). Opened from the home settings, from the in-game menu, and directly on one page by
// the character screen (the medal page) and the offers screens (the apple page): a guide opened on a page
// closes as a whole when that page is left, so the player is back where they came from. Exiting the topic
// list reopens the home settings when that screen exists. Made, preloaded and destroyed by the home and
// game scenes' loading jobs.
#include "engine/rx/Disposable.h"
#include "game/ui/BaseMediator.h"

namespace eng {
class GameObject;
}

namespace mossgrove {

class ButtonUI;
class CSlideActor;

class CHomeGuideVM : public BaseMediator {
 public:
  static constexpr int kPages = 6;
  static constexpr int kPageMedal = 2;
  static constexpr int kPageApple = 5;

  CHomeGuideVM();
  ~CHomeGuideVM() override;

  void InitComponent() override;
  void DestroyAll() override;

  /// Shows the detail view on page `index`.
  void OpenGuideIndex(int index);
  /// Opened by another screen on the medal page; leaving the page closes the guide.
  void OpenAndShowMedal();
  /// The same on the apple page.
  void OpenAndShowApple();
  void OnExitGuide();
  void OnExitGuideDetail();

  bool IsShowMedal() const { return m_IsShowMedal; }
  void SetIsShowMedal(bool b) { m_IsShowMedal = b; }
  CSlideActor* slideActor() const { return m_slideActor; }
  eng::GameObject* guideRoot() const { return Panel_Guide_Root; }
  eng::GameObject* guideDetail() const { return Panel_Guide_Detail; }

 private:
  ButtonUI* m_btnExitGuide = nullptr;
  ButtonUI* m_btnExitGuideDetail = nullptr;
  eng::GameObject* Panel_Guide_Root = nullptr;
  eng::GameObject* Panel_Guide_Detail = nullptr;
  CSlideActor* m_slideActor = nullptr;
  bool m_IsShowMedal = false;
  eng::DisposableGroup m_Disposable;
};

}  // namespace mossgrove
