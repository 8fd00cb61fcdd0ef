/*
 * Fills one course item of the home list and answers taps on it. The constructor looks up the
 * item's elements and subscribes to its button; SetCourse then fills them from the course row and
 * the player's saved progress. Pictures arrive asynchronously, and the shared counter m_generation
 * decides whether an answer still belongs to the item: SetCourse, ClearCourse and Dispose each
 * raise it. A tap compares the course's stage with the player's StageClearID and either opens the
 * locked-stage notice or hands the course id to CStageCourseModel and loads the game scene.
 */
#include "game/screens/home/CHomeCourseComponent.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/CTextureDynamic.h"
#include "game/core/SceneWrapper.h"
#include "game/data/CPlayerData.h"
#include "game/data/CStageCourseModel.h"
#include "game/data/Panel_Name.h"
#include "game/screens/home/CInfomationStageLockedVM.h"
#include "game/services/AnalyticsID.h"
#include "game/services/CAnalyticsManager.h"
#include "game/services/CSoundManager.h"
#include "game/services/Sound_Name.h"
#include "game/ui/ImageUI.h"
#include "game/ui/PanelUI.h"
#include "game/ui/TextUI.h"
#include "game/ui/UIManager.h"
#include "game/util/Utility.h"

namespace mossgrove {

namespace {

// Null while no player data is loaded; SetCourse then shows zero apples and no medals.
const CourseData* ProgressOf(uint32_t courseId) {
  Data* data = CPlayerData::Instance()->data.get();
  return data ? data->Stages.GetCourse(courseId) : nullptr;
}

bool Holds(const CourseData* progress, eMedal medal) {
  if (!progress) return false;
  for (eMedal m : progress->MedalCollected)
    if (m == medal) return true;
  return false;
}

}  // namespace

CHomeCourseComponent::CHomeCourseComponent(PanelUI* panel, std::shared_ptr<const CSV::CSVCourse> course)
    : m_Panel(panel), m_Course(std::move(course)) {
  // Without a panel the element pointers keep their null defaults, which is why later code tests
  // them before use.
  if (!m_Panel) return;
  if (eng::GameObject* root = m_Panel->ElementObj()) {
    m_ImgBackground = root->GetComponent<eng::ui::Image>();
    btnCourse = root->GetComponent<eng::ui::Button>();
  }
  CourseNum = m_Panel->GetElement<TextUI>("(Text)CourseNum");
  CourseAppleAmount1 = m_Panel->GetElement<TextUI>("(Text)CourseAppleAmount1");
  CourseAppleAmount2 = m_Panel->GetElement<TextUI>("(Text)CourseAppleAmount2");
  Medal1 = m_Panel->GetElement<ImageUI>("(Image)Medal1");
  Medal2 = m_Panel->GetElement<ImageUI>("(Image)Medal2");
  Medal3 = m_Panel->GetElement<ImageUI>("(Image)Medal3");
  m_ImgCourse = m_Panel->GetElement<ImageUI>("(Image)Course");
  for (ImageUI* medal : {Medal1, Medal2, Medal3})
    if (medal) medal->SetActive(false);
  // The handler captures this, so its subscription is kept in m_Disposable, which the destructor
  // clears through Dispose.
  if (btnCourse)
    btnCourse->OnClickAsObservable().Subscribe([this](eng::Unit) { OnCourseClick(); }, m_Disposable);
}

CHomeCourseComponent::~CHomeCourseComponent() {
  Dispose();
}

eng::ui::Image* CHomeCourseComponent::imgBackground() const {
  return m_ImgBackground.get();
}

void CHomeCourseComponent::SetCourse(std::shared_ptr<const CSV::CSVCourse> course) {
  m_Course = std::move(course);
  // Raised before the new requests go out, so answers still due for the previous course stop
  // matching.
  ++*m_generation;
  if (!m_Course) {
    ClearCourse();
    return;
  }
  if (m_Panel) m_Panel->SetActive(true);
  // Pictures.
  std::weak_ptr<int> generation = m_generation;
  const int asked = *m_generation;
  // Compares the counter with its value at request time: a picture asked for at 4 is dropped once
  // another SetCourse has made it 5. The counter is held weakly, so the test also fails after the
  // item is destroyed; the callbacks must call it before they touch a member through this.
  auto current = [generation, asked] {
    auto g = generation.lock();
    return g && *g == asked;
  };
  CTextureDynamic::Instance()->LoadTexture("Courses/" + m_Course->BackgroundImage,
                                           [this, current](std::shared_ptr<eng::Sprite> sprite) {
                                             if (current() && m_ImgBackground)
                                               m_ImgBackground->SetSprite(sprite);
                                           });
  CTextureDynamic::Instance()->LoadTexture("Courses/" + m_Course->HomeImage,
                                           [this, current](std::shared_ptr<eng::Sprite> sprite) {
                                             if (!current() || !m_ImgCourse) return;
                                             if (eng::ui::Image* image = m_ImgCourse->image())
                                               image->SetSprite(sprite);
                                           });
  // Number.
  if (CourseNum) {
    if (eng::ui::Text* text = CourseNum->Text()) {
      const uint32_t stage = m_Course->StageID;
      // The size test keeps a stage id above 6 from reading past the end of the list.
      eng::Color c = Utility::HexToColor(stage < colorList.size() ? colorList[stage] : "");
      c.a = kNumberAlpha;
      text->SetColor(c);
      text->SetFontSize(kNumberFontSize);
    }
    // Shows the last digit of the id: course 23 reads 3, and an id ending in 0 reads 0.
    CourseNum->SetContent(std::to_string(m_Course->id % 10));
  }
  // Apples: the ones digit and, when there is one, the tens digit beside it.
  const CourseData* progress = ProgressOf(m_Course->id);
  // 12 apples give "2" and "1"; 7 give "7" and an empty tens text. From 100 on, the second text
  // holds more than one digit.
  const int32_t n = progress ? progress->AppleCollected : 0;
  if (CourseAppleAmount1) CourseAppleAmount1->SetContent(std::to_string(n % 10));
  if (CourseAppleAmount2)
    CourseAppleAmount2->SetContent(n / 10 == 0 ? std::string() : std::to_string(n / 10));
  // Medals.
  const std::pair<ImageUI*, eMedal> medals[] = {
      {Medal1, eMedal::Blue}, {Medal2, eMedal::Purple}, {Medal3, eMedal::Red}};
  // Sets both states, so medals left on by the previous course go off again.
  for (auto& [image, medal] : medals)
    if (image) image->SetActive(Holds(progress, medal));
}

void CHomeCourseComponent::ClearCourse() {
  m_Course.reset();
  ++*m_generation;
  if (m_Panel) m_Panel->SetActive(false);
}

void CHomeCourseComponent::OnCourseClick() {
  if (!m_Course) return;
  const Data* data = CPlayerData::Instance()->data.get();
  if (!data) return;
  // StageClearID counts as open: at 3, a course of stage 3 starts and one of stage 4 gets the
  // notice.
  if (m_Course->StageID > data->StageClearID) {
    UIManager* ui = UIManager::Instance();
    if (auto* notice =
            ui ? ui->GetMediator<CInfomationStageLockedVM>(Panel_Name::InformationStageLocked) : nullptr)
      notice->Open(m_Course->StageID);
    CAnalyticsManager::Instance()->Analytics(AnalyticsID::H_2_5_Tab_CloseCourse);
    return;
  }
  CAnalyticsManager::Instance()->Analytics(AnalyticsID::H_2_4_Tab_OpenCourse);
  CSoundManager::Instance()->PlaySound(Sound_Name::SE_02);
  // The course has to be chosen before the game scene loads. If the model refuses it, the player
  // stays on the home screen.
  if (!CStageCourseModel::SetCourse(m_Course->id)) return;
  SceneWrapper::Instance()->LoadScene(eSceneType::GAME);
}

// May run twice, first from the owner and then from the destructor; the second run merely raises
// the counter again.
void CHomeCourseComponent::Dispose() {
  m_Disposable.Clear();
  ++*m_generation;
}

}  // namespace mossgrove
