/*
 * Carries the battle from the display object's load to the start of play, and switches between
 * normal and AR display. Init starts the load, whose completion returns through
 * LoadObjectsCompleted; that applies the mode and begins the timed opening that ends in
 * GoToPuzzle. Timers and the ready-go subscription share m_Disposable: GoToPuzzle only clears it,
 * while Dispose destroys it, and a null group makes the opening and later mode switches return
 * early. The normal-mode background belongs to the driver, with two file-wide flags following its
 * load.
 */
#include "game/battle/CGameController.h"

#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/rx/Rx.h"
#include "game/battle/CBattleController.h"
#include "game/battle/IBattleScreens.h"
#include "game/board/CBaseBlockController.h"
#include "game/board/CMapController.h"
#include "game/camera/CARAndroidNoSupportState.h"
#include "game/camera/CARAndroidState.h"
#include "game/camera/CCameraController.h"
#include "game/content/LoadHelper.h"
#include "game/core/CControllerContainer.h"
#include "game/core/DriverSettings.h"
#include "game/data/CPlayerData.h"
#include "game/data/CStageCourseModel.h"
#include "game/ui/LoadingUI.h"
#include "game/util/GameState.h"
#include "game/util/Utility.h"

namespace mossgrove {
namespace {

// Without a player record, AR counts as off.
bool ARModeOn() {
  Data* data = CPlayerData::Instance()->data.get();
  return data && data->ARMode;
}

constexpr const char* kBackgroundARPath = "resources/prefab/BackgroundAR.x";
// What the last call asked for; the first load may still be on its way.
bool g_BackgroundARWanted = false;
bool g_BackgroundARLoading = false;
// A reset drops the loader's pending request with the rest: the next run may load the background again.
const GameStatic kBackgroundAR{"CGameController::g_BackgroundARLoading",
                               [] { g_BackgroundARWanted = g_BackgroundARLoading = false; },
                               [] { return !g_BackgroundARWanted && !g_BackgroundARLoading; }};

// Records the wish even when nothing can be shown yet, so the load's completion follows the latest
// call: show, then hide before the asset arrives, leaves the new background inactive.
void ShowBackgroundAR(bool show) {
  g_BackgroundARWanted = show;
  DriverObjects* driver = DriverObjects::Running();
  if (!driver) return;
  if (eng::GameObject* bg = driver->backgroundAR.get()) {
    bg->SetActive(show);
    return;
  }
  // Hiding needs no load, and a load already under way will read the wish itself when it ends.
  if (!show || g_BackgroundARLoading) return;
  // Made once from its template on the first normal-mode course and kept by the driver, across scenes.
  g_BackgroundARLoading = true;
  // The loading flag is set before this call, so even a completion running inside it would leave
  // the flag false.
  LoadHelper::LoadObject("BackgroundAR", kBackgroundARPath, eLoadPriority::High,
                         [](const std::string&, AssetPtr asset) {
                           // Cleared ahead of the early returns, so after a failed load the next
                           // show request tries again.
                           g_BackgroundARLoading = false;
                           // Looked up again because the driver may have gone, or gained a
                           // background, while the asset was loading.
                           DriverObjects* d = DriverObjects::Running();
                           if (!d || d->backgroundAR) return;
                           if (!asset || !asset->prefab) {
                             eng::LogError(eng::Str("Not found ", kBackgroundARPath));
                             return;
                           }
                           eng::GameObject* go = eng::Instantiate(*asset->prefab);
                           go->SetName("BackgroundAR");
                           if (eng::GameObject* driverObject = d->DriverObject())
                             go->transform()->SetParent(driverObject->transform(), false);
                           d->backgroundAR = go;
                           go->SetActive(g_BackgroundARWanted);
                         });
}

}  // namespace

CGameController::CGameController() : m_Disposable(std::make_unique<eng::DisposableGroup>()) {
  if (Utility::IsSupportedAR())
    m_ARGameState = std::make_unique<CARAndroidState>([this] { LoadObjectsCompleted(); });
  else
    m_ARGameState = std::make_unique<CARAndroidNoSupportState>([this] { LoadObjectsCompleted(); });
}

CGameController::~CGameController() {
  Dispose();
}

void CGameController::Init() {
  if (!m_ARGameState) return;
  m_ARGameState->Init();
  m_ARGameState->LoadObjects();
}

void CGameController::LoadObjectsCompleted() {
  // Without a block controller the tray is skipped, but the opening still goes on.
  if (auto* blocks = CControllerContainer::Peek<CBaseBlockController>()) blocks->LoadObjects();
  CheckCoolDownLoadCompleted();
}

void CGameController::CheckCoolDownLoadCompleted() {
  if (!m_Disposable) return;
  // Read once and captured, so the timer and the subscription below agree on whether there is a
  // count.
  const bool readyGo = CBattleScreens::Get().HasReadyGo();
  if (!CMapController::Root) return;
  UpdateGameMode();
  // Measured from here, the count opens at 1 s and ResetPos runs at 1.05 s. In AR, ChangeGameMode
  // has also queued a ResetPos for 0.05 s.
  eng::rx::Timer(kReadyGoDelay)
      .Subscribe(
          [this, readyGo](eng::Unit) {
            // The board can go during the delay; then the loading screen is left alone and no
            // count opens.
            if (!CMapController::Root) return;
            LoadingUI::Instance()->ForceClose();
            CBattleScreens::Get().HideHudBackground();
            if (readyGo) {
              CBattleScreens::Get().BeginReadyGo();
            } else {
              eng::LogError("CGameController: no ready-go screen; play begins at once");
            }
            eng::rx::Timer(kPlaceDelay).Subscribe([this](eng::Unit) { ResetPos(); }, *m_Disposable);
            if (!readyGo) GoToPuzzle();
          },
          *m_Disposable);
  // Subscribed now and not inside the timer, so the listener is in place before the count begins.
  if (readyGo) CBattleScreens::Get().OnReadyGoFinished([this] { GoToPuzzle(); }, *m_Disposable);
}

void CGameController::UpdateGameMode() {
  if (!m_ARGameState) return;
  m_ARGameState->Enter();
  ChangeGameMode();
}

void CGameController::ChangeGameMode() {
  if (!m_ARGameState || !m_Disposable) return;
  DriverObjects* driver = DriverObjects::Running();
  if (ARModeOn()) {
    m_ARGameState->EnableAR();
    ShowBackgroundAR(false);
    if (driver) driver->ShowBackgroundARDevice(driver->renderTexture, driver->mtrlOildPainting);
    eng::rx::Timer(kPlaceDelay).Subscribe([this](eng::Unit) { ResetPos(); }, *m_Disposable);
  } else {
    // Normal mode takes out any turn the board was given and places it at once, whereas the AR
    // branch waits kPlaceDelay before placing.
    m_ARGameState->DisableAR();
    ShowBackgroundAR(true);
    if (driver) driver->ShowBackgroundARDevice(nullptr, nullptr);
    if (eng::GameObject* root = CMapController::Root.get())
      root->transform()->SetRotation(eng::math::Identity());
    m_ARGameState->ResetPos();
  }
  if (auto* camera = CControllerContainer::Peek<CCameraController>()) camera->OnChangeMode();
}

void CGameController::GoToPuzzle() {
  // Ends the pending timers and the ready-go subscription but keeps the group, which
  // ChangeGameMode needs for its AR timer during play.
  if (m_Disposable) m_Disposable->Clear();
  const auto& course = CStageCourseModel::courseData;
  // Comes before the state change, so the tutorial has been started by the time the battle is told
  // to enter Puzzle.
  if (course && course->TutorialID != 0 && BeginTutorial) BeginTutorial(course->TutorialID);
  if (auto* battle = CControllerContainer::Peek<CBattleController>())
    battle->ChangeState(eBattleState::Puzzle);
}

void CGameController::ResetPos() {
  if (m_ARGameState) m_ARGameState->ResetPos();
}

void CGameController::HideToExit() {
  if (m_ARGameState) m_ARGameState->Hide();
}

void CGameController::Dispose() {
  // A second call, such as the destructor's after an explicit Dispose, stops here.
  if (!m_Disposable) return;
  m_Disposable->Clear();
  m_Disposable->Dispose();
  m_Disposable.reset();
  // Follows the end of the timers, since their callbacks call into this state.
  if (m_ARGameState) m_ARGameState->Dispose();
  // The backgrounds belong to the board's view: home and the next scene's loading never show them.
  ShowBackgroundAR(false);
  if (DriverObjects* driver = DriverObjects::Running()) driver->ShowBackgroundARDevice(nullptr, nullptr);
}

}  // namespace mossgrove
