#pragma once
// CHomeCourseComponent is one course of the home list: an item made from "Component_Course_UI" showing the
// course's picture (on the item's root) and its small home picture, its number in its stage's course
// colour, the apples won there and its three medals. A tap on it starts the course, or, while the course's
// stage is not open, shows the locked-stage notice. Not a screen: CHomeSceneVM makes six of them in its
// InitComponent, gives them their courses on every stage change, and disposes them in its DestroyAll; the
// item panels themselves belong to the HUD's "(DynamicComponent)Course" container.
#include <array>
#include <memory>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "game/data/CSVCourse.h"

namespace eng::ui {
class Button;
class Image;
}  // namespace eng::ui

namespace mossgrove {

class ImageUI;
class PanelUI;
class TextUI;

class CHomeCourseComponent {
 public:
  /// Course-number colours by stage id (index 0 empty).
  static constexpr std::array<const char*, 7> colorList{"",       "E6F47D", "FCDA4C", "F99D30",
                                                        "FA6E35", "FC4F32", "F93838"};
  static constexpr float kNumberAlpha = 0.8f;
  static constexpr int kNumberFontSize = 80;

  /// Binds the item's elements, hides the medals and listens to the item's taps; `course` may be null.
  CHomeCourseComponent(PanelUI* panel, std::shared_ptr<const CSV::CSVCourse> course);
  ~CHomeCourseComponent();
  CHomeCourseComponent(const CHomeCourseComponent&) = delete;
  CHomeCourseComponent& operator=(const CHomeCourseComponent&) = delete;

  /// Shows the course: its pictures (when they arrive), number, apples and medals.
  void SetCourse(std::shared_ptr<const CSV::CSVCourse> course);
  /// Forgets the course (a stage with fewer courses than items): the item hides and taps do nothing.
  void ClearCourse();
  /// The tap: the notice for a stage that is not open, else the course starts.
  void OnCourseClick();
  void Dispose();

  const std::shared_ptr<const CSV::CSVCourse>& course() const { return m_Course; }
  PanelUI* panel() const { return m_Panel; }
  TextUI* courseNum() const { return CourseNum; }
  TextUI* courseAppleAmount1() const { return CourseAppleAmount1; }
  TextUI* courseAppleAmount2() const { return CourseAppleAmount2; }
  ImageUI* medal(int i) const { return i == 1 ? Medal1 : i == 2 ? Medal2 : i == 3 ? Medal3 : nullptr; }
  ImageUI* imgCourse() const { return m_ImgCourse; }
  eng::ui::Image* imgBackground() const;

 private:
  PanelUI* m_Panel = nullptr;
  eng::ObjectRef<eng::ui::Image> m_ImgBackground;
  eng::ObjectRef<eng::ui::Button> btnCourse;
  TextUI* CourseNum = nullptr;
  TextUI* CourseAppleAmount1 = nullptr;
  TextUI* CourseAppleAmount2 = nullptr;
  ImageUI* Medal1 = nullptr;
  ImageUI* Medal2 = nullptr;
  ImageUI* Medal3 = nullptr;
  ImageUI* m_ImgCourse = nullptr;
  std::shared_ptr<const CSV::CSVCourse> m_Course;
  eng::DisposableGroup m_Disposable;
  // Pictures answer later; an answer for a course no longer shown, or for a disposed item, is dropped.
  std::shared_ptr<int> m_generation = std::make_shared<int>(0);
};

}  // namespace mossgrove
