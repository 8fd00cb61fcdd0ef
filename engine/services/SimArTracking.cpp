/*
 * Keeps the phone's pose as a walk on a circle round a point of the table, and films the room from
 * it. Update advances m_time and turns the input into changes of angle, radius and look offsets;
 * Pose computes position and rotation from these each time it is asked. GetCameraPose and
 * UpdateCameraPicture both go through Pose, so at the same m_time they agree. A picture is kept
 * for its whole camera frame, so between frames the pose can be newer than the picture.
 */
#include "engine/services/SimArTracking.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "engine/services/SimArRoom.h"

namespace eng::services {

SimArTracking::SimArTracking() {
  SetSimulatedPose(kStartPosition, math::Euler(kStartPitch, 0.0f, 0.0f));
}

// Defined here because the unique_ptr needs the complete SimArRoom to delete it; the header only
// declares that class.
SimArTracking::~SimArTracking() = default;

bool SimArTracking::StartSession() {
  if (m_answer != ArAvailability::SupportedInstalled) return false;
  m_state = ArTrackingState::Tracking;
  return true;
}

// Finds where the gaze meets the table plane and makes it the walk's centre. From the start pose:
// 0.235 above the table, tilted 55°, gives a reach of about 0.165, so the centre lies near z =
// 0.02 and m_lookPitch comes out about 0.
void SimArTracking::SetSimulatedPose(Vec3 position, Quat rotation) {
  const Vec3 forward = rotation * Vec3(0, 0, 1);
  const float pitch = glm::degrees(std::asin(std::clamp(-forward.y, -1.0f, 1.0f)));
  const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
  const float above = position.y - SimArRoom::kTableTop;
  Vec3 flat(forward.x, 0.0f, forward.z);
  flat = glm::length(flat) > 1e-5f ? glm::normalize(flat) : Vec3(0, 0, 1);
  float reach = 0.3f;
  // A nearly level gaze would meet the plane very far off or not at all, so it keeps the 0.3
  // reach.
  if (forward.y < -0.05f && above > 0.0f)
    reach = std::min(above / -forward.y * glm::length(Vec3(forward.x, 0, forward.z)), kFarthest);
  reach = std::max(reach, kNearest);
  m_centre = Vec3(position.x, SimArRoom::kTableTop, position.z) + flat * reach;
  m_radius = reach;
  // Pose puts the phone at angle a on the centre's (sin a, -cos a) side, so minus the yaw leads
  // back to `position`.
  m_angle = -yaw;
  m_height = position.y;
  m_lookYaw = 0.0f;
  // The tilt is kept as the turn from looking straight at the walk's centre (none for a phone looking at
  // the table), so the phone stepping nearer or back still looks at the same place.
  m_lookPitch = pitch - glm::degrees(std::atan2(m_height - m_centre.y, m_radius));
}

void SimArTracking::Walk(float degrees, float nearer) {
  m_angle += degrees;
  m_radius = std::clamp(m_radius - nearer, kNearest, kFarthest);
}

void SimArTracking::Pose(Vec3& position, Quat& rotation) const {
  const float a = glm::radians(m_angle);
  // At 90° the phone stands on the centre's +x side, and the yaw of -90° turns it back towards the
  // centre.
  position = Vec3(m_centre.x + std::sin(a) * m_radius, m_height, m_centre.z - std::cos(a) * m_radius);
  const float atCentre = glm::degrees(std::atan2(m_height - m_centre.y, m_radius));
  Vec3 euler(atCentre + m_lookPitch, -m_angle + m_lookYaw, 0.0f);
  // Sway is added to the result only, never to the walk's fields, so it can't build up into drift.
  if (m_sway) {
    const auto t = static_cast<float>(m_time);
    position += Vec3(0.003f * std::sin(1.1f * t), 0.0025f * std::sin(1.6f * t + 0.4f),
                     0.002f * std::sin(0.8f * t + 1.3f));
    euler +=
        Vec3(0.35f * std::sin(0.9f * t + 0.2f), 0.3f * std::sin(0.7f * t), 0.25f * std::sin(1.3f * t + 0.7f));
  }
  rotation = math::Euler(euler);
}

bool SimArTracking::GetCameraPose(Vec3& position, Quat& rotation) const {
  if (m_state != ArTrackingState::Tracking) return false;
  Pose(position, rotation);
  return true;
}

// m_time stands still without a session and isn't reset by the next one, so sway and frame numbers
// carry on.
void SimArTracking::Update(float deltaTime) {
  if (m_state != ArTrackingState::Tracking) return;
  deltaTime = std::max(deltaTime, 0.0f);
  m_time += deltaTime;
  ReadInput(deltaTime);
}

void SimArTracking::ReadInput(float dt) {
  float turn = 0.0f, nearer = 0.0f;
  if (Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::LeftArrow)) turn -= 1.0f;
  if (Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow)) turn += 1.0f;
  if (Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow)) nearer += 1.0f;
  if (Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow)) nearer -= 1.0f;
  // Held keys scale with dt: half a second of D walks 22.5°. Mouse and finger movements below are
  // distances already, so they don't use dt.
  Walk(turn * kWalkDegreesPerSecond * dt, nearer * kStepPerSecond * dt);
  if (Input::GetMouseButton(1)) {
    m_lookYaw = std::clamp(m_lookYaw + Input::GetAxis("Mouse X") * kLookDegreesPerPixel, -90.0f, 90.0f);
    m_lookPitch = std::clamp(m_lookPitch - Input::GetAxis("Mouse Y") * kLookDegreesPerPixel, -80.0f, 60.0f);
  }
  if (Input::touchCount() == 2) {
    // Movements of 10 and 2 pixels the same way still fail the test: they differ by 8, more than
    // half their sum, 6.
    const Vec2 a = Input::GetTouch(0).deltaPosition, b = Input::GetTouch(1).deltaPosition;
    // Both fingers the same way: a drag of the pair, not a twist or a pinch.
    if (glm::dot(a, b) > 0.0f && glm::length(a - b) < 0.5f * (glm::length(a) + glm::length(b))) {
      const Vec2 m = (a + b) * 0.5f / kFingerPixelsPerSecond;
      Walk(m.x * kWalkDegreesPerSecond, -m.y * kStepPerSecond);
    }
  }
}

std::shared_ptr<Texture> SimArTracking::CameraPicture() const {
  return m_state == ArTrackingState::Tracking ? m_picture : nullptr;
}

// Films at most once per camera frame and size; other calls get the last picture back.
std::shared_ptr<Texture> SimArTracking::UpdateCameraPicture(float aspect) {
  if (m_state != ArTrackingState::Tracking) return nullptr;
  const int height = kPictureHeight;
  const int width =
      std::clamp(static_cast<int>(std::lround(height * (aspect > 0.0f ? aspect : 1.0f))), 16, 4 * height);
  // The small addition keeps a time summed from float steps from landing just under a frame
  // boundary and repeating the earlier number.
  const auto frame = static_cast<long>(std::floor(m_time * kFrameRate + 1e-6));
  const bool resized = !m_picture || m_picture->width() != width || m_picture->height() != height;
  if (frame == m_filmedFrame && !resized) return m_picture;
  if (!m_room) m_room = std::make_unique<SimArRoom>();
  Vec3 position;
  Quat rotation;
  Pose(position, rotation);
  m_room->Render(position, rotation, kFieldOfView, width, height, static_cast<uint32_t>(frame), m_time,
                 m_pixels);
  // At the same size the pixels are replaced inside the existing texture, so its holders see the
  // new frame; a new size makes a new texture, which they must fetch again.
  if (resized) {
    m_picture = std::make_shared<Texture>(width, height, m_pixels);
    m_picture->SetName("AR camera picture");
  } else {
    m_picture->SetPixels(PixelRect{0, 0, width, height}, m_pixels.data());
  }
  m_filmedFrame = frame;
  ++m_filmedCount;
  return m_picture;
}

}  // namespace eng::services
