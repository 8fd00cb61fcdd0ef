/*
 * Binds the home panel's elements and keeps them in step with the player record and the selected
 * stage. InitComponent looks up the elements, builds the course items, subscribes to the record
 * and then starts the cube load, whose answer comes back through SetStage. An element the panel
 * lacks stays null, so each use tests its pointer first. Stage pictures arrive asynchronously and
 * are matched against m_pictureFor. DestroyAll clears the items, subscriptions and pointers that
 * InitComponent set up.
 */
#include "game/screens/home/CHomeSceneVM.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/CTextureDynamic.h"
#include "game/core/CControllerContainer.h"
#include "game/data/CPlayerData.h"
#include "game/data/CSVCourse.h"
#include "game/data/CSVStage.h"
#include "game/data/Component_Name.h"
#include "game/data/Panel_Name.h"
#include "game/data/StageConfig.h"
#include "game/screens/home/CHomeCourseComponent.h"
#include "game/screens/home/CHomeLogicController.h"
#include "game/services/AnalyticsID.h"
#include "game/services/CAnalyticsManager.h"
#include "game/services/CSoundManager.h"
#include "game/services/Sound_Name.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/CDynamicComponent.h"
#include "game/ui/ImageUI.h"
#include "game/ui/PanelUI.h"
#include "game/ui/TextUI.h"
#include "game/ui/UIManager.h"
#include "game/util/Utility.h"

namespace mossgrove {

namespace {

// The screens of later parts of home open by name once they exist; until then the button does nothing.
void OpenScreen(const char* panelName) {
  if (UIManager* ui = UIManager::Instance())
    if (BaseMediator* screen = ui->GetMediator<BaseMediator>(panelName)) screen->Open();
}

}  // namespace

CHomeSceneVM::CHomeSceneVM() {
  SetPanelName(Panel_Name::Home);
}

CHomeSceneVM::~CHomeSceneVM() {
  m_Disposable.Dispose();
}

void CHomeSceneVM::InitComponent() {
  // 1.
  BaseMediator::InitComponent();
  // Without a panel none of the later steps run, and so the cube load is not requested either.
  if (!m_panel) return;
  textAppleAmount = m_panel->GetElement<TextUI>("(Text)AppleAmount");
  textMedalAmount = m_panel->GetElement<TextUI>("(Text)MedalAmount");
  textStageAppleAmount = m_panel->GetElement<TextUI>("(Text)StageAppleAmount");
  textStageNum = m_panel->GetElement<TextUI>("(Text)StageNum");
  btnSetting = m_panel->GetElement<ButtonUI>("(Button)Setting");
  btnCharacter = m_panel->GetElement<ButtonUI>("(Button)Character");
  btnAds = m_panel->GetElement<ButtonUI>("(Button)Ads");
  // The element names count from 1 and the array from 0: "(Image)Character1" is stored at index 0.
  for (int i = 0; i < 3; ++i)
    m_imgCharacter[i] = m_panel->GetElement<ImageUI>("(Image)Character" + std::to_string(i + 1));
  imgBubbleStage = m_panel->GetElement<ImageUI>("(Image)BubbleStage");
  imgStageApple = m_panel->GetElement<ImageUI>("(Image)StageApple");
  m_CourseComponentRoot = m_panel->GetElement<CDynamicComponent>("(DynamicComponent)Course");
  if (btnAds) btnAds->SetActive(false);
  // 2.
  if (m_CourseComponentRoot) {
    // The items must exist before step 6, since the cube's answer leads to SetStage, which fills
    // them. Each one joins m_CourseList before it is placed, because PlaceCourseItem finds it
    // there by index.
    for (int i = 0; i < kCourseItems; ++i) {
      PanelUI* item = m_CourseComponentRoot->AddItem(Component_Name::Component_Course_UI, true);
      m_CourseList.push_back(std::make_unique<CHomeCourseComponent>(item, nullptr));
      PlaceCourseItem(i);
    }
  }
  // 3.
  DefaultSwitchLanguage();
  SetValue();
  // 4.
  if (btnSetting)
    btnSetting->SetClickDelegate([] {
      CSoundManager::Instance()->PlaySound(Sound_Name::SE_01);
      OpenScreen(Panel_Name::HomeSetting);
    });
  if (btnCharacter)
    btnCharacter->SetClickDelegate([] {
      CAnalyticsManager::Instance()->Analytics(AnalyticsID::H_3_1_Open_Character);
      CSoundManager::Instance()->PlaySound(Sound_Name::SE_01);
      OpenScreen(Panel_Name::HomeCharacter);
    });
  if (btnAds) btnAds->SetClickDelegate([] { OpenScreen(Panel_Name::HomeAds); });
  // 5.
  Data* data = CPlayerData::Instance()->data.get();
  // Step 3 has already filled the texts once; from here on each change of the record rewrites
  // them.
  if (data) data->OnValueChanged.Subscribe([this](eng::Unit) { SetValue(); }, m_Disposable);
  // 6.
  CControllerContainer::Get<CHomeLogicController>()->LoadObjects();
  // 7.
  if (data) data->OnLangaugeChanged.Subscribe([this](eng::Unit) { DefaultSwitchLanguage(); }, m_Disposable);
  // 8.
  RefreshCharacter();
  CAnalyticsManager::Instance()->Analytics(AnalyticsID::Splash);
  CAnalyticsManager::Instance()->Analytics(AnalyticsID::H1_Home);
}

void CHomeSceneVM::PlaceCourseItem(int index) {
  PanelUI* item = m_CourseList[index]->panel();
  eng::ui::RectTransform* rt = item ? item->rectTransform() : nullptr;
  if (!rt) return;
  // Three to a row, the first row on top, the block centred in the container.
  const eng::Vec2 size = rt->sizeDelta();
  // Division rounded up: (6 + 3 - 1) / 3 = 2 rows, and a partly filled last row would still count
  // as one.
  const int rows = (kCourseItems + kColumns - 1) / kColumns;
  const int col = index % kColumns, row = index / kColumns;
  // Columns 0, 1, 2 become -1, 0, 1 steps from the centre. For items 200 wide a step is 230, so x
  // is -230, 0 or 230.
  const float x = (col - (kColumns - 1) / 2.0f) * (size.x + kItemSpacing);
  // Rows 0 and 1 become +0.5 and -0.5 steps; for items 100 high, y is 65 or -65. The 2.0f matters:
  // in whole numbers (2 - 1) / 2 would be 0 and the block would sit off centre.
  const float y = ((rows - 1) / 2.0f - row) * (size.y + kItemSpacing);
  // Anchored to the container's middle, because the offsets above are measured from there.
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetAnchoredPosition({x, y});
}

void CHomeSceneVM::Open() {
  BaseMediator::Open();
  CSoundManager::Instance()->PlayMusic(Sound_Name::BGM_01);
  // A character chosen since InitComponent appears here, because the record's OnValueChanged
  // subscription refreshes only the amounts.
  RefreshCharacter();
}

void CHomeSceneVM::Update() {
  BaseMediator::Update();
  // Stage 0 stands for none set yet. m_ShownLogged is not reset in DestroyAll, so the line is
  // logged at most once for each object.
  if (m_ShownLogged || !IsOpen() || m_StageID == 0) return;
  m_ShownLogged = true;
  eng::LogInfo(eng::Str("Home HUD open: stage ", m_StageID));
}

void CHomeSceneVM::SetValue() {
  const Data* data = CPlayerData::Instance()->data.get();
  if (!data) return;
  if (textAppleAmount) textAppleAmount->SetContent(std::to_string(data->Apple));
  if (textMedalAmount) textMedalAmount->SetContent(std::to_string(data->Medal));
}

void CHomeSceneVM::RefreshCharacter() {
  const Data* data = CPlayerData::Instance()->data.get();
  // Changes nothing unless all three pictures were found. The selected index counts from 0, and a
  // value outside 0 to 2 hides all three.
  if (!data || !m_imgCharacter[0] || !m_imgCharacter[1] || !m_imgCharacter[2]) return;
  for (int i = 0; i < 3; ++i) m_imgCharacter[i]->SetActive(data->selectedIndexCharacter == i);
}

// Repaints everything that depends on the stage. The id indexes StageConfig::Colors directly, with
// a bounds test so that an id past the end does not read outside the table; the resulting colour
// goes to both the bubble and the apple count. A stage without a progress entry shows 0 apples.
void CHomeSceneVM::SetStage(uint32_t stageID) {
  m_StageID = stageID;
  const Data* data = CPlayerData::Instance()->data.get();
  // 1.
  if (textStageNum) textStageNum->SetContent("Stage " + std::to_string(stageID));
  // 2.
  const StageData* progress = data ? data->Stages.GetStage(stageID) : nullptr;
  if (textStageAppleAmount)
    textStageAppleAmount->SetContent(std::to_string(progress ? progress->AppleCollect : 0));
  // 3.
  const eng::Color c =
      Utility::HexToColor(stageID < StageConfig::Colors.size() ? StageConfig::Colors[stageID] : "");
  if (imgBubbleStage)
    if (eng::ui::Image* image = imgBubbleStage->image()) image->SetColor(c);
  // 4.
  *m_pictureFor = stageID;
  // The marker is set before the request, so even an immediate answer matches. If stage 2 and then
  // stage 3 are chosen, the late answer for 2 finds 3 in the marker and is dropped. Until an
  // answer is accepted the previous picture stays.
  if (auto stage = CSV::CSVStage::Get(stageID)) {
    std::weak_ptr<uint32_t> pictureFor = m_pictureFor;
    CTextureDynamic::Instance()->LoadTexture(stage->AppleFile,
                                             [this, pictureFor, stageID](std::shared_ptr<eng::Sprite> s) {
                                               // Must come before any use of this: the lock fails
                                               // once the HUD is gone or DestroyAll has replaced
                                               // the marker.
                                               auto p = pictureFor.lock();
                                               if (!p || *p != stageID || !imgStageApple) return;
                                               if (eng::ui::Image* image = imgStageApple->image())
                                                 image->SetSprite(s);
                                             });
  }
  // 5.
  if (textStageAppleAmount)
    if (eng::ui::Text* text = textStageAppleAmount->Text()) text->SetColor(c);
  // 6. A stage with fewer courses than items leaves the rest empty and hidden.
  auto courses = CSV::CSVCourse::ListedCoursesOfStage(stageID);
  // Every item is set on each call, so no course of the previous stage remains. Courses beyond the
  // number of items are not shown.
  for (size_t i = 0; i < m_CourseList.size(); ++i)
    m_CourseList[i]->SetCourse(i < courses.size() ? courses[i] : nullptr);
}

void CHomeSceneVM::DestroyAll() {
  BaseMediator::DestroyAll();
  for (auto& item : m_CourseList) item->Dispose();
  m_CourseList.clear();
  m_Disposable.Clear();
  *m_pictureFor = 0;
  // Replacing the marker expires the weak pointers of pending pictures, so none of them can paint
  // a panel built later, even for the same stage.
  m_pictureFor = std::make_shared<uint32_t>(0);
  // With the pointers null, a late SetValue or SetStage call skips the elements instead of
  // reaching into the destroyed panel.
  textAppleAmount = textMedalAmount = textStageAppleAmount = textStageNum = nullptr;
  btnSetting = btnCharacter = btnAds = nullptr;
  m_imgCharacter[0] = m_imgCharacter[1] = m_imgCharacter[2] = nullptr;
  imgBubbleStage = imgStageApple = nullptr;
  m_CourseComponentRoot = nullptr;
  CSoundManager::Instance()->StopAllMusic();
}

}  // namespace mossgrove
