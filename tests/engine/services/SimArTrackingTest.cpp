// The simulated AR phone: its pictures of the room look like a camera's (many colours, nothing flat, a new
// grain every frame, a new picture only at the camera's 30 frames a second, sent again as a changed
// texture), a walk round the table keeps the phone facing the table at the same distance and a step
// nearer or back keeps it looking at the same place, two fingers
// dragged together walk it while a twist does not, and the phone of `sim-not-installed` never tracks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Texture.h"
#include "engine/services/ArTrackingService.h"
#include "engine/services/SimArRoom.h"
#include "engine/services/SimArTracking.h"

namespace {

using eng::Vec3;
using eng::services::ArAvailability;
using eng::services::SimArTracking;

Vec3 Forward(const SimArTracking& sim) {
  Vec3 p;
  eng::Quat q;
  sim.GetCameraPose(p, q);
  return q * Vec3(0, 0, 1);
}
Vec3 Position(const SimArTracking& sim) {
  Vec3 p;
  eng::Quat q;
  sim.GetCameraPose(p, q);
  return p;
}

TEST(SimArTracking, ThePictureOfTheRoomIsACameraPictureAtThirtyFramesASecond) {
  SimArTracking sim;
  ASSERT_TRUE(sim.StartSession());
  auto picture = sim.UpdateCameraPicture(9.0f / 16.0f);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->height(), SimArTracking::kPictureHeight);
  EXPECT_EQ(picture->width(), 270);
  // Many colours (counted in steps of 8 per channel), and no patch of 8 × 8 texels anywhere of one
  // colour: the room has no flat background.
  std::set<uint32_t> colours;
  const auto& px = picture->pixels();
  for (size_t i = 0; i < px.size(); i += 4)
    colours.insert((uint32_t(px[i] >> 3) << 10) | (uint32_t(px[i + 1] >> 3) << 5) | uint32_t(px[i + 2] >> 3));
  EXPECT_GT(colours.size(), 300u);
  // And of many hues: at least four of the twelve 30° hue sectors hold 0.5 % of the texels or more
  // among those with some colour to them.
  int sectors[12] = {};
  const size_t texels = px.size() / 4;
  for (size_t i = 0; i < px.size(); i += 4) {
    const float r = px[i] / 255.0f, g = px[i + 1] / 255.0f, b = px[i + 2] / 255.0f;
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    if (mx - mn < 0.08f) continue;
    float h = mx == r   ? (g - b) / (mx - mn)
              : mx == g ? 2.0f + (b - r) / (mx - mn)
                        : 4.0f + (r - g) / (mx - mn);
    h = std::fmod(h * 60.0f + 360.0f, 360.0f);
    ++sectors[static_cast<int>(h / 30.0f) % 12];
  }
  int hues = 0;
  for (int n : sectors) hues += n * 200 >= static_cast<int>(texels);
  EXPECT_GE(hues, 4);
  int flatPatches = 0;
  for (int y = 0; y + 8 <= picture->height(); y += 8)
    for (int x = 0; x + 8 <= picture->width(); x += 8) {
      bool flat = true;
      const eng::Color first = picture->GetPixel(x, y);
      for (int j = 0; j < 8 && flat; ++j)
        for (int i = 0; i < 8 && flat; ++i) flat = picture->GetPixel(x + i, y + j) == first;
      flatPatches += flat;
    }
  EXPECT_EQ(flatPatches, 0);

  // Asked again within the same camera frame: the same picture, not sent again.
  const uint64_t version = picture->version();
  const long filmed = sim.filmedFrames();
  sim.Update(0.01f);
  EXPECT_EQ(sim.UpdateCameraPicture(9.0f / 16.0f)->version(), version);
  EXPECT_EQ(sim.filmedFrames(), filmed);
  // A new camera frame: a picture of the same view with a grain of its own, marked as changed.
  const std::vector<uint8_t> before = px;
  sim.SetSway(false);
  sim.Update(1.0f / 30.0f);
  auto next = sim.UpdateCameraPicture(9.0f / 16.0f);
  EXPECT_EQ(next, picture);
  EXPECT_GT(next->version(), version);
  EXPECT_EQ(sim.filmedFrames(), filmed + 1);
  size_t changed = 0, far = 0;
  for (size_t i = 0; i < px.size(); ++i) {
    const int d = std::abs(int(next->pixels()[i]) - int(before[i]));
    changed += d > 0;
    far += d > 40;
  }
  EXPECT_GT(changed, px.size() / 2) << "the sensor's grain changes every frame";
  EXPECT_LT(far, px.size() / 50) << "the view itself stays";
  // Four frames of game time a 1/120 s apart make one new camera frame.
  for (int i = 0; i < 4; ++i) {
    sim.Update(1.0f / 120.0f);
    sim.UpdateCameraPicture(9.0f / 16.0f);
  }
  EXPECT_EQ(sim.filmedFrames(), filmed + 2);
  sim.StopSession();
  EXPECT_EQ(sim.UpdateCameraPicture(9.0f / 16.0f), nullptr);
}

TEST(SimArTracking, WalkingRoundTheTableKeepsThePhoneFacingItAtTheSameDistance) {
  SimArTracking sim;
  sim.SetSway(false);
  ASSERT_TRUE(sim.StartSession());
  const Vec3 centre = sim.walkCentre();
  EXPECT_NEAR(centre.y, eng::services::SimArRoom::kTableTop, 1e-6f);
  auto flat = [&](Vec3 v) { return glm::normalize(Vec3(v.x, 0, v.z)); };
  const float radius = glm::length(Vec3(Position(sim).x - centre.x, 0, Position(sim).z - centre.z));
  const float height = Position(sim).y;
  for (float step : {90.0f, 90.0f, -45.0f}) {
    sim.Walk(step, 0.0f);
    const Vec3 p = Position(sim);
    EXPECT_NEAR(glm::length(Vec3(p.x - centre.x, 0, p.z - centre.z)), radius, 1e-5f);
    EXPECT_NEAR(p.y, height, 1e-6f);
    EXPECT_GT(glm::dot(flat(Forward(sim)), flat(centre - p)), 0.9999f) << "still facing the table";
  }
  // The phone starts looking at the centre, and still does after stepping nearer and back.
  EXPECT_GT(glm::dot(Forward(sim), glm::normalize(centre - Position(sim))), 0.9999f);
  sim.Walk(0.0f, 0.05f);
  EXPECT_NEAR(glm::length(Vec3(Position(sim).x - centre.x, 0, Position(sim).z - centre.z)), radius - 0.05f,
              1e-5f);
  EXPECT_GT(glm::dot(Forward(sim), glm::normalize(centre - Position(sim))), 0.9999f);
  sim.Walk(0.0f, -0.3f);
  EXPECT_GT(glm::dot(Forward(sim), glm::normalize(centre - Position(sim))), 0.9999f);
}

TEST(SimArTracking, TwoFingersDraggedTogetherWalkAndATwistDoesNot) {
  eng::Input::Reset();
  SimArTracking sim;
  sim.SetSway(false);
  ASSERT_TRUE(sim.StartSession());
  eng::ScriptedInput fingers;
  auto frame = [&] {
    eng::Input::BeginFrame(1.0f / 30.0f);
    sim.Update(1.0f / 30.0f);
  };
  const Vec3 start = Position(sim);
  // A twist: the fingers go opposite ways.
  fingers.TouchDown(0, eng::Vec2(200, 400));
  fingers.TouchDown(1, eng::Vec2(300, 400));
  frame();
  fingers.TouchMove(0, eng::Vec2(200, 380));
  fingers.TouchMove(1, eng::Vec2(300, 420));
  frame();
  EXPECT_LT(glm::length(Position(sim) - start), 1e-6f);
  // Both fingers 40 pixels to the right: a tenth of a second's walk round the table.
  fingers.TouchMove(0, eng::Vec2(240, 380));
  fingers.TouchMove(1, eng::Vec2(340, 420));
  frame();
  fingers.TouchUp(0);
  fingers.TouchUp(1);
  frame();
  const Vec3 c = sim.walkCentre();
  const Vec3 a = glm::normalize(Vec3(start.x - c.x, 0, start.z - c.z)),
             b = glm::normalize(Vec3(Position(sim).x - c.x, 0, Position(sim).z - c.z));
  EXPECT_NEAR(glm::degrees(std::acos(std::min(1.0f, glm::dot(a, b)))),
              40.0f / SimArTracking::kFingerPixelsPerSecond * SimArTracking::kWalkDegreesPerSecond, 0.05f);
  eng::Input::Reset();
}

TEST(SimArTracking, ThePhoneWithoutItsRuntimeAnswersSoAndNeverTracks) {
  auto s = eng::services::ArTrackingService::Create("sim-not-installed");
  ASSERT_NE(s, nullptr);
  ArAvailability got = ArAvailability::SupportedInstalled;
  s->CheckAvailability([&](ArAvailability a) { got = a; });
  EXPECT_EQ(got, ArAvailability::SupportedNotInstalled);
  EXPECT_FALSE(s->StartSession());
  EXPECT_EQ(s->UpdateCameraPicture(1.0f), nullptr);
}

}  // namespace
