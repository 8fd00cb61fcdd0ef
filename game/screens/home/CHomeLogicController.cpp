/*
 * Turns pointer events into cube rotation and passes each stage the cube publishes to the player
 * record, the home HUD and analytics. HandleMouseDown arms the drag state that move and release
 * read, and CheckLock measures a tap from the same positions and time. The home background loads
 * asynchronously and may arrive after this controller is gone, so its callback tests the shared
 * m_alive flag before touching any member. Dispose is one-way: once m_Disposed is set, later
 * LoadObjects and Dispose calls return at once.
 */
#include "game/screens/home/CHomeLogicController.h"

#include <glm/geometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/board/CGameLayers.h"
#include "game/board/CInputController.h"
#include "game/content/LoadHelper.h"
#include "game/core/CControllerContainer.h"
#include "game/core/DriverSettings.h"
#include "game/data/CPlayerData.h"
#include "game/data/LayerName.h"
#include "game/data/Panel_Name.h"
#include "game/screens/home/CHomeCubeEntity.h"
#include "game/screens/home/CHomeSceneVM.h"
#include "game/screens/home/CInfomationStageLockedVM.h"
#include "game/services/AnalyticsID.h"
#include "game/services/CAnalyticsManager.h"
#include "game/ui/UIManager.h"
#include "game/util/UtilityRaycast.h"

namespace mossgrove {

namespace {

// Null on either side gives false, so a home background that is not there yet never counts as an
// ancestor.
bool IsUnder(const eng::GameObject* go, const eng::GameObject* ancestor) {
  return go && ancestor && go->transform()->IsChildOf(ancestor->transform());
}

// The scene's own view goes off while the home view shows the cube; the home view is never switched off
// this way.
eng::GameObject* SwitchOffSceneCamera() {
  DriverObjects* driver = DriverObjects::Running();
  eng::GameObject* background = driver ? driver->HomeBackground.get() : nullptr;
  eng::Camera* cam = eng::Camera::main();
  if (!cam || IsUnder(cam->gameObject(), background)) return nullptr;
  cam->gameObject()->SetActive(false);
  return cam->gameObject();
}

}  // namespace

CHomeLogicController::CHomeLogicController() : m_HomeStageCube(std::make_unique<CHomeCubeEntity>()) {
  // The cube's colliders are on "HomeCube": the layer needs its name before the template is built.
  CGameLayers::Install();
  m_InputController = CControllerContainer::Get<CInputController>();
  m_InputController->SetCheckOverUI(false);
  // All subscriptions capture this, so they go into m_Disposable, which both Dispose and the
  // destructor end.
  m_InputController->OnMouseDownAsObservable().Subscribe([this](const eng::Vec3& p) { HandleMouseDown(p); },
                                                         m_Disposable);
  m_InputController->OnMouseMoveAsObservable().Subscribe([this](const eng::Vec3& p) { HandleMouseMove(p); },
                                                         m_Disposable);
  m_InputController->OnMouseUpAsObservable().Subscribe([this](const eng::Vec3& p) { HandleMouseUp(p); },
                                                       m_Disposable);
  // A stage above StageClearID counts as not open. With StageClearID 3, choosing stage 3 logs the
  // select event alone, while choosing stage 4 logs the not-open event as well.
  m_HomeStageCube->OnSelectedStageChanged.Subscribe(
      [this](const uint32_t& x) {
        SetStage(x);
        CAnalyticsManager::Instance()->Analytics(AnalyticsID::H_2_1_Select_Stage);
        const Data* data = CPlayerData::Instance()->data.get();
        if (data && x > data->StageClearID)
          CAnalyticsManager::Instance()->Analytics(AnalyticsID::H_2_2_Select_StageNotOpen);
      },
      m_Disposable);
}

CHomeLogicController::~CHomeLogicController() {
  *m_alive = false;
  m_Disposable.Dispose();
}

void CHomeLogicController::LoadObjects() {
  if (m_Disposed) return;
  ShowHomeBackground(true);
  // Set before LoadObject, so the callback is in place however soon the load ends. It gives the
  // HUD its first stage; without a player record no stage is set here.
  m_HomeStageCube->SetCallBack([this](eng::GameObject*, const std::vector<std::any>&) {
    if (const Data* data = CPlayerData::Instance()->data.get()) SetStage(data->LastSelectedStage);
  });
  m_HomeStageCube->LoadObject();
}

void CHomeLogicController::Dispose() {
  if (m_Disposed) return;
  // Set first: a background load that is still pending reads this flag when it ends and leaves the
  // new background inactive.
  m_Disposed = true;
  ShowHomeBackground(false);
  // The pointer subscriptions end before the cube is destroyed, so no handler can reach a
  // destroyed cube.
  m_Disposable.Dispose();
  m_HomeStageCube->DestroyObject(eObjectDestroyType::Normal);
  if (m_InputController) {
    // The registry disposes it; this controller never reaches it again.
    CControllerContainer::Destroy(m_InputController);
    m_InputController = nullptr;
  }
}

void CHomeLogicController::ShowHomeBackground(bool show) {
  DriverObjects* driver = DriverObjects::Running();
  if (!driver) return;
  if (eng::GameObject* background = driver->HomeBackground.get()) {
    background->SetActive(show);
    if (show) m_HiddenCamera = SwitchOffSceneCamera();
    return;
  }
  // Hiding needs no work when there is no background; a load still under way decides by itself
  // whether to show its result.
  if (!show) return;
  // The first visit: the background is made once from its template and then kept by the driver, across
  // scenes, for every later visit.
  std::weak_ptr<bool> alive = m_alive;
  LoadHelper::LoadObject("HomeBackground", HOME_BACKGROUND_PATH, eLoadPriority::High,
                         [this, alive](const std::string&, AssetPtr asset) {
                           // The driver is looked up again because this can run much later. If
                           // another load has filled HomeBackground meanwhile, this result is
                           // dropped, which keeps a single background.
                           DriverObjects* d = DriverObjects::Running();
                           if (!d || d->HomeBackground) return;
                           if (!asset || !asset->prefab) {
                             eng::LogError(eng::Str("Not found ", HOME_BACKGROUND_PATH));
                             return;
                           }
                           eng::GameObject* go = eng::Instantiate(*asset->prefab);
                           go->SetName("HomeBackground");
                           // The scene's decorations stand on layer 2, which a recipe's camera cannot name.
                           for (eng::Camera* cam : go->GetComponentsInChildren<eng::Camera>(true))
                             cam->SetCullingMask(cam->cullingMask() | (1u << kDecorationLayer));
                           if (eng::GameObject* driverObject = d->DriverObject())
                             go->transform()->SetParent(driverObject->transform(), false);
                           d->HomeBackground = go;
                           // The order of the tests matters: m_Disposed is a member, so it may be
                           // read only once the flag proves the controller still exists. The
                           // background itself is kept by the driver either way, just inactive
                           // when home has been left.
                           auto a = alive.lock();
                           bool shown = a && *a && !m_Disposed;
                           go->SetActive(shown);
                           if (shown) m_HiddenCamera = SwitchOffSceneCamera();
                         });
}

// The record and the HUD are updated independently, so a missing one does not stop the other.
void CHomeLogicController::SetStage(uint32_t stageID) {
  if (Data* data = CPlayerData::Instance()->data.get()) data->LastSelectedStage = stageID;
  if (UIManager* ui = UIManager::Instance())
    if (auto* hud = ui->GetMediator<CHomeSceneVM>(Panel_Name::Home)) hud->SetStage(stageID);
}

bool CHomeLogicController::NoticeShown() const {
  UIManager* ui = UIManager::Instance();
  BaseMediator* notice = ui ? ui->GetMediator<BaseMediator>(Panel_Name::InformationStageLocked) : nullptr;
  if (!notice) return false;
  // Closing counts as shown, so the cube takes no press or move until the notice has left that
  // state.
  eBaseMediatorState s = notice->State();
  return s == eBaseMediatorState::Open || s == eBaseMediatorState::Opening ||
         s == eBaseMediatorState::Closing;
}

void CHomeLogicController::HandleMouseDown(eng::Vec3 p) {
  // The notice's card stands over the cube: its buttons must not also turn or tap the cube.
  if (NoticeShown()) return;
  const uint32_t mask = eng::Layers::GetMask({LayerName::HomeCube});
  // A refused press returns before any drag state is written, so it cannot start a turn.
  if (!UtilityRaycast::GetRayCastObject(p, mask) || IsLockRotate()) return;
  // Both points start equal, so a press that never moves measures a distance of zero in CheckLock.
  m_LastPos = m_MouseDown = p;
  m_FirstRotate = true;
  m_LastTimeMouseDown = eng::Time::time();
  m_IsRotate = true;
  // A snap still running would fight the new drag.
  m_HomeStageCube->StopSnap();
}

void CHomeLogicController::HandleMouseMove(eng::Vec3 p) {
  if (!m_IsRotate || IsLockRotate() || NoticeShown()) return;
  if (m_FirstRotate) {
    // An early move returns without touching m_LastPos, so the first move that counts covers the
    // whole way since the press. Press at x = 100, move to 103 after 0.02 s and to 110 after 0.06
    // s: the first is ignored, the second turns the cube by 10.
    if (eng::Time::time() - m_LastTimeMouseDown < kFirstMoveSeconds) return;
    m_FirstRotate = false;
  }
  eng::Vec3 d = p - m_LastPos;
  if (glm::length(d) > kMoveThreshold) m_HomeStageCube->Rotate(d);
  // Advances even when the step was too small to turn the cube, so small steps do not add up to a
  // turn: a drag in steps of 0.5 never passes the 0.7 threshold. Such steps still count as
  // movement in CheckLock.
  m_LastPos = p;
}

void CHomeLogicController::HandleMouseUp(eng::Vec3 p) {
  // The lock is not tested here: a screen that opens in the middle of a drag stops the turning,
  // but the release must still snap the cube and end the drag.
  if (m_IsRotate) {
    m_HomeStageCube->FixRotate();
    m_IsRotate = false;
  }
  CheckLock(p);
}

// Press and move both ask this, so an open screen blocks new drags and freezes a running one.
// Without a UI manager nothing is locked.
bool CHomeLogicController::IsLockRotate() const {
  UIManager* ui = UIManager::Instance();
  if (!ui) return false;
  for (const char* name :
       {Panel_Name::HomeSetting, Panel_Name::HomeAds, Panel_Name::HomeCharacter, Panel_Name::Home_Guide}) {
    if (BaseMediator* screen = ui->GetMediator<BaseMediator>(name); screen && screen->IsOpen()) return true;
  }
  return false;
}

void CHomeLogicController::CheckLock(eng::Vec3) {
  const Data* data = CPlayerData::Instance()->data.get();
  if (!data) return;
  // m_LastTimeMouseDown starts at -1e9, so a release with no accepted press before it fails this
  // test.
  if (eng::Time::time() - m_LastTimeMouseDown > kTapSeconds) return;
  // Compares the last counted move with the press, not the release point, which is unused. A
  // distance of exactly 0.5 is already too far for a tap.
  if (glm::length(m_LastPos - m_MouseDown) >= kTapDistance) return;
  // The stage equal to StageClearID is open, so a tap on it ends here.
  if (data->LastSelectedStage <= data->StageClearID || NoticeShown()) return;
  UIManager* ui = UIManager::Instance();
  auto* notice = ui ? ui->GetMediator<CInfomationStageLockedVM>(Panel_Name::InformationStageLocked) : nullptr;
  if (notice) notice->Open(data->LastSelectedStage);
}

}  // namespace mossgrove
