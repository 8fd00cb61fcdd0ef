// AR mode through the whole game on the real content, headless, with the simulated phone (`--ar sim`): the
// board is placed 0.25 in front of the tracked camera and stays where it was put in the room while the
// phone walks a quarter of the way round the table, its picture on screen following the phone's pose; the
// HUD's switches take AR off (the turn undone at once, the room's picture gone, the scene's own view back)
// and on again (placed 0.05 s later); the reset does nothing while the delete button shows. A phone whose
// AR runtime is not installed (`--ar sim-not-installed`) is offered the installation and plays in the
// normal view.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/input/KeyCode.h"
#include "engine/render/ScreenQuad.h"
#include "engine/services/ArTrackingService.h"
#include "engine/services/SimArTracking.h"
#include "game/battle/CGameController.h"
#include "game/board/CMapController.h"
#include "game/board/CNodeController.h"
#include "game/camera/CARAndroidNoSupportState.h"
#include "game/camera/CARAndroidState.h"
#include "game/camera/CARBaseState.h"
#include "game/core/DriverSettings.h"
#include "game/data/Panel_Name.h"
#include "game/ui/BaseMediator.h"
#include "game/ui/UIManager.h"
#include "game/util/Utility.h"
#include "tests/e2e/GameSceneRun.h"
#include "tests/support/TestSupport.h"

namespace {

using gamerun::GameSceneRun;
using namespace mossgrove;
using eng::Vec3;

eng::GameObject* HudElement(const char* path) {
  CGameSceneVM* hud = GameSceneRun::hud();
  eng::GameObject* panel = hud ? hud->Panelobj() : nullptr;
  eng::Transform* t = panel ? panel->transform()->Find(path) : nullptr;
  return t ? t->gameObject() : nullptr;
}

// The node centre in the world, and where the board should stand: 0.25 in front of the main camera.
Vec3 NodeCentre() {
  const auto* nodes = CControllerContainer::Peek<CNodeController>();
  eng::GameObject* root = CMapController::Root.get();
  return nodes && root ? root->transform()->TransformPoint(nodes->CenterOfNodes) : Vec3(0.0f);
}
Vec3 PlaceBeforeCamera() {
  eng::Transform* c = eng::Camera::main()->transform();
  return c->position() + c->forward() * CARBaseState::kPlaceDistance;
}
float TurnOf(eng::GameObject* go) {
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(go->transform()->rotation().w))));
}

class ARMode : public ::testing::Test {
 protected:
  void Start(const char* ar) {
    prefs = mtest::ScratchDir("e2e-armode");
    GameSceneRun::Options o;
    o.ar = ar;
    run = std::make_unique<GameSceneRun>(prefs, o);
    ASSERT_TRUE(run->BootToHome()) << "the game did not reach its home scene";
    ASSERT_TRUE(run->PlayCourse(11));
  }
  void TearDown() override { run.reset(); }
  std::filesystem::path prefs;
  std::unique_ptr<GameSceneRun> run;
};

TEST_F(ARMode, TheBoardStaysInTheRoomWhileThePhoneWalksRoundTheTableAndTheSwitchesTakeARAwayAndBack) {
  Start("sim");
  auto* sim = dynamic_cast<eng::services::SimArTracking*>(&eng::services::ArTrackingService::Current());
  ASSERT_NE(sim, nullptr);
  EXPECT_TRUE(Utility::IsSupportedAR());
  EXPECT_TRUE(GameSceneRun::player().ARMode);
  auto* game = CControllerContainer::Peek<CGameController>();
  auto* state = dynamic_cast<CARAndroidState*>(game->ARGameState());
  ASSERT_NE(state, nullptr);
  EXPECT_TRUE(state->IsTracking());
  EXPECT_TRUE(state->ARCamera()->enabled());
  EXPECT_EQ(state->ARCamera()->targetTexture(), DriverObjects::Running()->renderTexture.get());
  eng::GameObject* deviceBackground = DriverObjects::Running()->backgroundARDevice.get();
  ASSERT_NE(deviceBackground, nullptr);
  EXPECT_TRUE(deviceBackground->activeInHierarchy());
  EXPECT_EQ(deviceBackground->GetComponent<eng::ScreenQuad>()->sharedMaterial(),
            DriverObjects::Running()->mtrlOildPainting);
  EXPECT_NEAR(eng::Camera::main()->fieldOfView(), eng::services::SimArTracking::kFieldOfView, 1e-4f);

  // Walking a quarter of the way round the table (D held for two seconds) with a still hand.
  sim->SetSway(false);
  eng::GameObject* root = CMapController::Root.get();
  const Vec3 board = NodeCentre();
  const Vec3 corner = board + Vec3(0.08f, 0.0f, 0.05f);  // a point of the board's corner, fixed in the room
  const eng::Vec2 cornerBefore = GameSceneRun::ScreenOf(corner);
  const Vec3 eyeBefore = eng::Camera::main()->transform()->position();
  run->finger.KeyDown(eng::KeyCode::D);
  run->Wait(2.0);
  run->finger.KeyUp(eng::KeyCode::D);
  run->Frames(2);
  EXPECT_LT(glm::length(NodeCentre() - board), 1e-5f) << "the board moved in the room";
  const Vec3 centre = sim->walkCentre();
  const Vec3 eyeAfter = eng::Camera::main()->transform()->position();
  const Vec3 a = glm::normalize(Vec3(eyeBefore.x - centre.x, 0, eyeBefore.z - centre.z)),
             b = glm::normalize(Vec3(eyeAfter.x - centre.x, 0, eyeAfter.z - centre.z));
  EXPECT_NEAR(glm::degrees(std::acos(glm::dot(a, b))), 90.0f, 4.0f) << "a quarter of the way round";
  // On screen the board is where a camera at the tracked pose, with the phone's field of view, sees it.
  Vec3 pose;
  eng::Quat turn;
  ASSERT_TRUE(sim->GetCameraPose(pose, turn));
  eng::Transform* rig = state->ARObject()->transform();
  const Vec3 q = glm::inverse(rig->rotation() * turn) * (corner - rig->TransformPoint(pose));
  const float tanY = std::tan(glm::radians(eng::services::SimArTracking::kFieldOfView) * 0.5f);
  const float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
  const eng::Vec2 want((0.5f + 0.5f * q.x / (q.z * tanY * w / h)) * w,
                       (0.5f + 0.5f * q.y / (q.z * tanY)) * h);
  const eng::Vec2 cornerAfter = GameSceneRun::ScreenOf(corner);
  EXPECT_LT(glm::length(cornerAfter - want), 1.0f);
  EXPECT_GT(glm::length(cornerAfter - cornerBefore), 30.0f) << "the picture of the board follows the phone";

  // The AR note's OK (the note opened with the course) places the board and closes the note.
  BaseMediator* note = UIManager::Instance()->GetMediator<BaseMediator>(Panel_Name::NoteAR);
  ASSERT_NE(note, nullptr);
  eng::Transform* ok = note->Panelobj()->transform()->Find("Background/(Button)OK");
  ASSERT_TRUE(ok && run->TapElement(ok->gameObject()));
  run->Frames(2);
  EXPECT_FALSE(note->Panelobj()->activeInHierarchy());
  EXPECT_LT(glm::length(NodeCentre() - PlaceBeforeCamera()), 1e-4f);

  // AR off: the board's turn is undone at once, the room's picture goes, the tracking stops.
  root->transform()->SetRotation(eng::math::Euler(0, 40, 0));
  ASSERT_TRUE(run->TapElement(HudElement("Root/(Button)AROn")));
  EXPECT_FALSE(GameSceneRun::player().ARMode);
  EXPECT_LT(TurnOf(root), 0.01f);
  EXPECT_FALSE(deviceBackground->activeInHierarchy());
  EXPECT_FALSE(state->IsTracking());
  EXPECT_FALSE(state->ARCamera()->enabled());
  // AR on again: the board is placed 0.05 s later, 0.25 in front of the tracked camera, unturned.
  root->transform()->SetRotation(eng::math::Euler(0, 40, 0));
  ASSERT_TRUE(run->TapElement(HudElement("Root/(Button)AROff")));
  EXPECT_TRUE(GameSceneRun::player().ARMode);
  EXPECT_GT(TurnOf(root), 39.0f) << "not placed before 0.05 s";
  run->Wait(0.1);
  EXPECT_LT(TurnOf(root), 0.01f);
  EXPECT_LT(glm::length(NodeCentre() - PlaceBeforeCamera()), 1e-4f);
  EXPECT_TRUE(deviceBackground->activeInHierarchy());
  EXPECT_TRUE(state->IsTracking());

  // The reset does nothing while the delete button shows, and places the board when it does not.
  eng::GameObject* gameRoot = state->GameARRoot();
  GameSceneRun::hud()->ShowDeleteButton(Vec3(100, 100, 0), true);
  gameRoot->transform()->SetPosition(Vec3(5, 5, 5));
  run->TapElement(HudElement("Root/(Button)ResetPos"));
  EXPECT_LT(glm::length(gameRoot->transform()->position() - Vec3(5, 5, 5)), 1e-6f);
  GameSceneRun::hud()->ShowDeleteButton(Vec3(100, 100, 0), false);
  ASSERT_TRUE(run->TapElement(HudElement("Root/(Button)ResetPos")));
  EXPECT_LT(glm::length(NodeCentre() - PlaceBeforeCamera()), 1e-4f);
}

TEST_F(ARMode, APhoneWithoutItsARRuntimeIsOfferedItAndPlaysInTheNormalView) {
  Start("sim-not-installed");
  EXPECT_FALSE(Utility::IsSupportedAR());
  EXPECT_FALSE(GameSceneRun::player().ARMode);
  EXPECT_EQ(eng::services::ArTrackingService::Current().installRequests(), 1);
  auto* game = CControllerContainer::Peek<CGameController>();
  EXPECT_NE(dynamic_cast<CARAndroidNoSupportState*>(game->ARGameState()), nullptr);
  EXPECT_EQ(eng::services::ArTrackingService::Current().trackingState(),
            eng::services::ArTrackingState::None);
  EXPECT_FALSE(HudElement("Root/(Button)AROn")->activeSelf());
  EXPECT_FALSE(HudElement("Root/(Button)AROff")->activeSelf());
}

}  // namespace
