/*
 * Runs the in-course screen: it binds the panel's elements, keeps the block tray, Finish and
 * Delete in step with the board, and passes button presses on to the battle and piece controllers.
 * InitComponent finds the elements, subscribes to the controllers and installs two CBoardGate
 * hooks through which the board reaches this screen. Board events come in through those
 * subscriptions and mostly end in CheckShowFinished, which works out visibility from the
 * controllers' current contents. Controllers are looked up with Peek and null-checked, so a
 * missing one turns its part of the screen off. DestroyAll takes down the subscriptions, hooks and
 * element pointers that InitComponent set up.
 */
#include "game/screens/game/CGameSceneVM.h"

#include "engine/camera/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/CBattleController.h"
#include "game/battle/CCharacterController.h"
#include "game/battle/CCharacterEntity.h"
#include "game/battle/CGameController.h"
#include "game/battle/CTunnelExplosionController.h"
#include "game/board/CBaseBlockController.h"
#include "game/board/CBlockComponent.h"
#include "game/board/CBoardGate.h"
#include "game/board/CTunnelController.h"
#include "game/board/CTunnelEntity.h"
#include "game/core/CControllerContainer.h"
#include "game/data/CPlayerData.h"
#include "game/data/CStageCourseModel.h"
#include "game/data/Panel_Name.h"
#include "game/screens/game/CGameTexts.h"
#include "game/screens/game/ScreenTween.h"
#include "game/services/AnalyticsID.h"
#include "game/services/CAnalyticsManager.h"
#include "game/services/CSoundManager.h"
#include "game/services/Sound_Name.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/CDynamicComponent.h"
#include "game/ui/ImageUI.h"
#include "game/ui/LoadingUI.h"
#include "game/ui/PanelUI.h"
#include "game/ui/TextUI.h"
#include "game/ui/UIManager.h"
#include "game/util/Utility.h"

namespace mossgrove {
namespace {

// The stage badge is 470 wide; the label keeps a margin on each side.
constexpr float kTutorialLabelWidth = 440.0f;

// Accepts null, so an element the panel lacks is skipped and the callers need no check of their
// own.
void Show(ElementBaseUI* e, bool b) {
  if (e) e->SetActive(b);
}

bool Visible(ElementBaseUI* e) {
  return e && e->Active();
}

// The pointer is borrowed from CPlayerData and can be null; callers test it and fetch it again at
// each use instead of keeping it.
Data* Player() {
  return CPlayerData::Instance()->data.get();
}

bool TutorialCourse() {
  return CStageCourseModel::IsTutorialCourse();
}

void Sound(const char* id) {
  CSoundManager::Instance()->PlaySound(id);
}

}  // namespace

CGameSceneVM::CGameSceneVM() {
  // The settings menu looks the HUD up by this same name when Home is pressed, in order to close
  // it.
  SetPanelName(Panel_Name::Game);
}

// After DestroyAll the list of blocks is empty and the loop does nothing; it matters when the
// screen is deleted without that call. The subscriptions go first, since their handlers capture
// this.
CGameSceneVM::~CGameSceneVM() {
  m_Disposable.Dispose();
  for (auto& b : m_Blocks) b->Dispose();
}

void CGameSceneVM::Open() {
  BaseMediator::Open();
  // Tied to opening and not to InitComponent, so that binding the panel starts no music.
  // DestroyAll stops it again.
  CSoundManager::Instance()->PlayMusic(Sound_Name::BGM_02);
  CAnalyticsManager::Instance()->Analytics(AnalyticsID::P_1_Game);
}

void CGameSceneVM::InitComponent() {
  BaseMediator::InitComponent();
  // Without a panel nothing is bound, subscribed or hooked, and the element pointers stay null,
  // which the other methods tolerate.
  if (!m_panel) return;
  auto button = [this](const char* name) { return m_panel->GetElement<ButtonUI>(name); };
  auto image = [this](const char* name) { return m_panel->GetElement<ImageUI>(name); };
  m_BtnSetting = button("(Button)Setting");
  m_BtnFinish = button("(Button)Finish");
  m_BtnDelete = button("(Button)Delete");
  m_BtnAROn = button("(Button)AROn");
  m_BtnAROff = button("(Button)AROff");
  m_BtnResetPos = button("(Button)ResetPos");
  m_TxtWarpOut = m_panel->GetElement<TextUI>("(Text)WarpOut");
  m_txtStage = m_panel->GetElement<TextUI>("(Text)Stage");
  m_Background = image("(Image)Background");
  m_imgMedal[0] = image("(Image)Medal1");
  m_imgMedal[1] = image("(Image)Medal2");
  m_imgMedal[2] = image("(Image)Medal3");
  eng::GameObject* root = m_panel->ElementObj();
  // The tray area is a plain object, not a UI element, so it is reached by path: the first child
  // of the panel's root, then "Panel_Blocks" below it. If either is missing, m_Panel_Block stays
  // null and its users skip it.
  if (eng::Transform* first = root ? root->transform()->GetChild(0) : nullptr)
    if (eng::Transform* blocks = first->Find("Panel_Blocks")) m_Panel_Block = blocks->gameObject();

  Show(m_BtnFinish, false);
  Show(m_BtnDelete, false);
  Show(m_TxtWarpOut, false);
  if (eng::ui::RectTransform* rt = m_txtStage ? m_txtStage->rectTransform() : nullptr)
    rt->SetAnchoredPosition({10.0f, rt->anchoredPosition().y});
  const bool ar = Player() && Player()->ARMode;
  // Each AR button shows the current mode, not the one a press leads to: AROn is visible while AR
  // is on, and pressing it turns AR off. The sound buttons of the settings menu work the other way
  // round.
  Show(m_BtnAROn, ar);
  Show(m_BtnAROff, !ar);
  // Comes after the choice by saved mode, so a device without AR shows neither switch even if
  // ARMode is stored as true.
  if (!Utility::IsSupportedAR()) {
    Show(m_BtnAROn, false);
    Show(m_BtnAROff, false);
  }

  m_BlockComponentRoot = m_panel->GetElement<CDynamicComponent>("(DynamicComponent)Blocks");
  // The tray's items are created while their container is hidden; the container appears when the
  // loading screen reports that it has closed, through the subscription below.
  Show(m_BlockComponentRoot, false);
  // CreateBlock takes an item's index from the size of this list, so it must start empty for the
  // first item to land at the left edge.
  m_Blocks.clear();
  m_BaseBlockController = CControllerContainer::Peek<CBaseBlockController>();
  if (m_BaseBlockController)
    m_BaseBlockController->OnloadedPiece().Subscribe([this](CBaseBlockEntity* block) { CreateBlock(block); },
                                                     m_Disposable);
  LoadingUI::Instance()->OnClosed.Subscribe([this](eng::Unit) { Show(m_BlockComponentRoot, true); },
                                            m_Disposable);

  // Hidden at first, but placed last among its siblings so that it lies over the rest of the panel
  // whenever it is shown.
  if (m_Background) {
    Show(m_Background, false);
    if (eng::GameObject* bg = m_Background->ElementObj()) bg->transform()->SetAsLastSibling();
  }
  RefreshData();

  if (m_BtnSetting) m_BtnSetting->SetClickDelegate([this] { OnClickSetting(); });
  if (m_BtnFinish) m_BtnFinish->SetClickDelegate([this] { OnClickFinish(); });
  if (m_BtnDelete) m_BtnDelete->SetClickDelegate([this] { OnClickDelete(); });
  if (m_BtnAROn) m_BtnAROn->SetClickDelegate([this] { OnClickAROn(); });
  if (m_BtnAROff) m_BtnAROff->SetClickDelegate([this] { OnClickAROff(); });
  if (m_BtnResetPos) m_BtnResetPos->SetClickDelegate([this] { OnClickResetPos(); });
  SubscribeBoard();
  // The board calls the screen through these two hooks. Both capture this, so they must be emptied
  // before the screen goes away; DestroyAll does that.
  CBoardGate::hooks().ShowDeleteButton = [this](eng::Vec3 p, bool show) { ShowDeleteButton(p, show); };
  CBoardGate::hooks().LockBlockPanel = [this](bool b, ePieceType t) { LockBlockPanel(b, t); };
  DefaultSwitchLanguage();
}

// Connects piece events to the tray and Finish. Picking a piece hides both; dropping the
// selection, taking a piece back or ending a drag calls CheckShowFinished, which derives their
// state afresh instead of restoring a remembered one. It needs m_BaseBlockController, so
// InitComponent calls it after that lookup.
void CGameSceneVM::SubscribeBoard() {
  auto* pieces = CControllerContainer::Peek<CTunnelController>();
  if (pieces) {
    pieces->SelectedTunnel.Changes().Subscribe(
        [this](CTunnelEntity* const& piece) {
          if (!piece) {
            CheckShowFinished();
            return;
          }
          if (m_Panel_Block) m_Panel_Block->SetActive(false);
          Show(m_BtnFinish, false);
        },
        m_Disposable);
    pieces->OnGetBack().Subscribe([this](CTunnelEntity*) { CheckShowFinished(); }, m_Disposable);
  }
  if (m_BaseBlockController)
    m_BaseBlockController->OnDragEnd().Subscribe([this](eng::Unit) { CheckShowFinished(); }, m_Disposable);
}

// A tutorial course gets a fixed label and no medals, and returns before any player record is
// read. Otherwise the course's record is looked up by stage and course id; without a record the
// label is still set and all three medals are hidden.
void CGameSceneVM::RefreshData() {
  if (TutorialCourse()) {
    if (m_txtStage) {
      m_txtStage->SetContent(CGameTexts::TutorialLabel);
      // The medals are hidden on a tutorial course, so the label may take the badge's whole width: the
      // word would not fit the place the course number has beside them.
      if (eng::ui::RectTransform* rect = m_txtStage->rectTransform())
        rect->SetSizeDelta({kTutorialLabelWidth, rect->sizeDelta().y});
    }
    for (ImageUI* m : m_imgMedal) Show(m, false);
    return;
  }
  const auto& course = CStageCourseModel::courseData;
  const auto& stage = CStageCourseModel::stageData;
  // The stage table row is preferred; the course row's StageID stands in when there is none, and 0
  // is used when both are missing.
  const uint32_t stageId = stage ? stage->id : (course ? course->StageID : 0);
  const uint32_t courseId = CStageCourseModel::CourseID;
  const CourseData* record = nullptr;
  if (Data* data = Player())
    if (StageData* s = data->Stages.GetStage(stageId)) record = s->GetCourse(courseId);
  // The order matches m_imgMedal: Blue belongs to Medal1, Purple to Medal2 and Red to Medal3.
  const eMedal medals[] = {eMedal::Blue, eMedal::Purple, eMedal::Red};
  for (int i = 0; i < 3; ++i) {
    bool won = false;
    if (record)
      for (eMedal m : record->MedalCollected) won = won || m == medals[i];
    Show(m_imgMedal[i], won);
  }
  // The label shows the last digit of the course id as the number within the stage: course 23 of
  // stage 2 gives 2 and 3.
  if (m_txtStage)
    m_txtStage->SetContent(
        CGameTexts::Format(CGameTexts::CourseLabel, std::to_string(stageId), std::to_string(courseId % 10)));
}

void CGameSceneVM::CreateBlock(CBaseBlockEntity* block) {
  if (!m_BlockComponentRoot || !block) return;
  PanelUI* item = m_BlockComponentRoot->AddItem("Component_Block_UI", true);
  if (!item) return;
  // Taken before the push_back below, so it equals the position the new block will have in
  // m_Blocks.
  const int index = static_cast<int>(m_Blocks.size());
  // Side by side from the container's left edge, one step per item, so a wider container keeps them put.
  if (eng::ui::RectTransform* rt = item->rectTransform()) {
    // Both anchors sit at the middle of the container's left edge, so x counts from that edge:
    // 87.5 for item 0, 262.5 for item 1, 437.5 for item 2. Widening the container afterwards
    // leaves earlier items in place.
    rt->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    rt->SetAnchoredPosition({kBlockWidth * (static_cast<float>(index) + 0.5f), 0.0f});
  }
  // The block has to be in the list before the width is computed from its size; three blocks give
  // 525.
  m_Blocks.push_back(std::make_unique<CBlockComponent>(item, index, block));
  if (eng::ui::RectTransform* rt = m_BlockComponentRoot->rectTransform())
    rt->SetSizeWithCurrentAnchors(eng::ui::RectTransform::Axis::Horizontal,
                                  kBlockWidth * static_cast<float>(m_Blocks.size()));
}

// Reads both controllers anew, so it can be called after any change to the board and repeated
// calls do no harm. If a controller is absent, its element is hidden.
void CGameSceneVM::CheckShowFinished() {
  auto* blocks = CControllerContainer::Peek<CBaseBlockController>();
  auto* pieces = CControllerContainer::Peek<CTunnelController>();
  if (m_Panel_Block) m_Panel_Block->SetActive(blocks && !blocks->IsEmpty());
  Show(m_BtnFinish, pieces && !pieces->TunnelsOnGrid().empty());
}

void CGameSceneVM::ShowDeleteButton(eng::Vec3 screenPos, bool show) {
  if (!m_BtnDelete) return;
  Show(m_BtnDelete, show);
  UIManager* ui = UIManager::Instance();
  eng::ui::RectTransform* canvas = ui ? ui->Canvan2DRoot() : nullptr;
  // The fallback size of 1080 by 1920 is used when there is no UI manager or 2D canvas to ask.
  const eng::Vec2 canvasSize = canvas ? canvas->size() : eng::Vec2(1080.0f, 1920.0f);
  const eng::Vec2 screen(static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height()));
  // The pixel position is converted to canvas units before the offset is added, so the gap to the
  // finger is in canvas units: a converted point of (100, 200) puts the button at (150, 250). This
  // also happens when the button is being hidden.
  const eng::Vec3 at = Utility::ScreenToCanvasPosition(canvasSize, screenPos, screen) + kDeleteOffset;
  if (eng::GameObject* obj = m_BtnDelete->ElementObj()) obj->transform()->SetLocalPosition(at);
}

void CGameSceneVM::LockBlockPanel(bool b, ePieceType DifpieceType) {
  // On a tutorial course a lock leaves the hint as it is, while an unlock hides it on every
  // course.
  if (!(b && TutorialCourse())) Show(m_TxtWarpOut, b);
  // The flag is inverted for the given type. With b true that type is unlocked and the others are
  // locked; with b false that type is locked and the others are freed. The type therefore matters
  // on both calls.
  for (auto& item : m_Blocks) {
    if (item->GetPieceType() == DifpieceType)
      item->Lock(!b);
    else
      item->Lock(b);
  }
  // An absolute position, not a step, so repeated calls do not move the tray any further.
  if (eng::GameObject* obj = m_BlockComponentRoot ? m_BlockComponentRoot->ElementObj() : nullptr)
    obj->transform()->SetLocalPosition({0.0f, 100.0f, 0.0f});
}

void CGameSceneVM::HideBackground() {
  if (!m_Background) return;
  // The end callback uses this local copy because DestroyAll sets the member to null. The fade is
  // also given m_Disposable, the group that DestroyAll clears.
  ImageUI* bg = m_Background;
  ScreenTween::FadeImage(bg, 0.0f, kBackgroundFade, m_Disposable, [bg] { bg->SetActive(false); });
}

void CGameSceneVM::OnClickSetting() {
  Sound(Sound_Name::SE_01);
  if (UIManager* ui = UIManager::Instance())
    if (BaseMediator* menu = ui->GetMediator<BaseMediator>(Panel_Name::Panel_Game_Settings)) menu->Open();
}

void CGameSceneVM::OnClickFinish() {
  Sound(Sound_Name::SE_10);
  if (auto* explosion = CControllerContainer::Peek<CTunnelExplosionController>()) explosion->Create();
  auto* battle = CControllerContainer::Peek<CBattleController>();
  eng::GameObject* button = m_BtnFinish ? m_BtnFinish->ElementObj() : nullptr;
  // The gate can refuse the press, for instance while a tutorial waits for another action; the
  // ball then stays put and Finish remains visible.
  if (!CBoardGate::CheckAction(eAction::ClickObject, button)) return;
  // The run starts only from the Puzzle state. HasStates is asked first, so the current state is
  // read only once the battle has states.
  if (!battle || !battle->HasStates() || battle->CurBattleState() != eBattleState::Puzzle) return;
  auto* balls = CControllerContainer::Peek<CCharacterController>();
  if (balls && balls->character) balls->character->Move();
  Show(m_BtnFinish, false);
}

void CGameSceneVM::OnClickDelete() {
  Sound(Sound_Name::SE_07);
  eng::GameObject* button = m_BtnDelete ? m_BtnDelete->ElementObj() : nullptr;
  if (!CBoardGate::CheckAction(eAction::ClickObject, button)) return;
  // The selection can be empty by now; then no piece is taken back, but the button is still
  // hidden.
  if (auto* pieces = CControllerContainer::Peek<CTunnelController>())
    if (CTunnelEntity* selected = pieces->SelectedTunnel.Value()) pieces->GetBack(selected, false);
  Show(m_BtnDelete, false);
}

// Pressed while AR is off, so it turns AR on. ARMode is written before ChangeGameMode is called,
// so that a reader of the player data sees the new mode there.
void CGameSceneVM::OnClickAROff() {
  Sound(Sound_Name::SE_01);
  if (Data* data = Player()) data->ARMode = true;
  Show(m_BtnAROff, false);
  Show(m_BtnAROn, true);
  Show(m_BtnResetPos, true);
  if (auto* game = CControllerContainer::Peek<CGameController>()) game->ChangeGameMode();
}

// The mirror of OnClickAROff: it turns AR off, swaps the two switches and hides the position
// reset, which is offered only after switching to AR.
void CGameSceneVM::OnClickAROn() {
  Sound(Sound_Name::SE_01);
  if (Data* data = Player()) data->ARMode = false;
  Show(m_BtnAROff, true);
  Show(m_BtnAROn, false);
  Show(m_BtnResetPos, false);
  if (auto* game = CControllerContainer::Peek<CGameController>()) game->ChangeGameMode();
}

void CGameSceneVM::OnClickResetPos() {
  // While Delete is visible a piece is being handled, so the reset is ignored, without even a
  // click sound.
  if (Visible(m_BtnDelete)) return;
  Sound(Sound_Name::SE_01);
  if (auto* game = CControllerContainer::Peek<CGameController>()) game->ResetPos();
}

// Subscriptions end before the blocks and pointers are dropped, so no board event can reach a
// half-cleared screen. The blocks are disposed before the list frees them.
void CGameSceneVM::DestroyAll() {
  BaseMediator::DestroyAll();
  m_Disposable.Clear();
  for (auto& b : m_Blocks) b->Dispose();
  m_Blocks.clear();
  CSoundManager::Instance()->StopAllMusic();
  CBoardGate::hooks().ShowDeleteButton = nullptr;
  CBoardGate::hooks().LockBlockPanel = nullptr;
  // The screen does not own these elements. With null pointers, Show and the other checks turn
  // later calls into no-ops.
  m_BtnSetting = m_BtnFinish = m_BtnDelete = m_BtnAROn = m_BtnAROff = m_BtnResetPos = nullptr;
  m_TxtWarpOut = m_txtStage = nullptr;
  m_Background = nullptr;
  for (auto*& m : m_imgMedal) m = nullptr;
  m_BlockComponentRoot = nullptr;
  m_Panel_Block = nullptr;
  m_BaseBlockController = nullptr;
}

}  // namespace mossgrove
