/*
 * Keeps the list of existing cameras and converts points between screen, viewport and world. Sizes
 * flow one way: targetSize gives the target's pixels, pixelRect cuts the camera's share out of
 * them, and aspect takes its ratio for the projection matrix and the conversions. Screen
 * conversions to and from the world go through viewport points, so the viewport methods hold the
 * projection arithmetic. Nothing is cached: a changed transform, rectangle or target shows in the
 * next call.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace eng {
namespace {

// Every camera that exists, in creation order (templates included; they are never live).
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> cameras;
  return cameras;
}
uint64_t g_nextOrder = 1;

// A depth this close to the camera plane would divide by zero; keep its sign.
float SafeDepth(float z) {
  constexpr float kEps = 1e-7f;
  if (std::fabs(z) >= kEps) return z;
  return z < 0 ? -kEps : kEps;
}

}  // namespace

Camera::Camera() : m_order(g_nextOrder++) {
  Registry().push_back(this);
}

// A field added to the class must be copied here by hand, or copies keep its default. The copy
// registers as a new camera, behind those already made, and shares the target pointer with its
// source.
Camera::Camera(const Camera& other) : Copyable<Camera>(other) {
  m_enabled = other.m_enabled;
  m_fieldOfView = other.m_fieldOfView;
  m_near = other.m_near;
  m_far = other.m_far;
  m_orthographic = other.m_orthographic;
  m_orthographicSize = other.m_orthographicSize;
  m_clearFlags = other.m_clearFlags;
  m_background = other.m_background;
  m_depth = other.m_depth;
  m_cullingMask = other.m_cullingMask;
  m_target = other.m_target;
  m_targetWidth = other.m_targetWidth;
  m_targetHeight = other.m_targetHeight;
  m_rect = other.m_rect;
  m_order = g_nextOrder++;
  Registry().push_back(this);
}

Camera::~Camera() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

bool Camera::isActiveAndEnabled() const {
  GameObject* go = gameObject();
  return m_enabled && go && go->IsLive();
}

Camera* Camera::main() {
  // The active scene's camera wins over one kept across scene loads, as with FindWithTag.
  Camera* fallback = nullptr;
  Scene* active = &World::ActiveScene();
  for (Camera* c : Registry()) {
    if (!c->isActiveAndEnabled() || !c->gameObject()->CompareTag("MainCamera")) continue;
    if (c->gameObject()->scene() == active) return c;
    if (!fallback) fallback = c;
  }
  return fallback;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  allCamerasInto(out);
  return out;
}

void Camera::allCamerasInto(std::vector<Camera*>& out) {
  out.clear();
  for (Camera* c : Registry())
    if (c->isActiveAndEnabled()) out.push_back(c);
  // The list is in creation order, so a stable sort is enough to keep that order among equal
  // depths.
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->m_depth < b->m_depth; });
}

void Camera::SetFieldOfView(float degrees) {
  m_fieldOfView = std::clamp(degrees, 0.01f, 179.0f);
}

void Camera::SetNearClipPlane(float d) {
  m_near = std::max(d, 1e-5f);
}

void Camera::SetFarClipPlane(float d) {
  m_far = std::max(d, 1e-5f);
}

void Camera::SetTargetTexture(RenderTexture* texture, int width, int height) {
  m_target = texture;
  // At least one pixel, so SetPixelRect can divide by the target's size. Without a texture the
  // zeros are not read, as targetSize asks Screen.
  m_targetWidth = texture ? std::max(width, 1) : 0;
  m_targetHeight = texture ? std::max(height, 1) : 0;
}

Vec2 Camera::targetSize() const {
  if (m_target) return Vec2(static_cast<float>(m_targetWidth), static_cast<float>(m_targetHeight));
  return Vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

ViewRect Camera::pixelRect() const {
  // The normalised rectangle is clipped to the target, as a viewport outside it draws nothing.
  float x0 = std::clamp(m_rect.x, 0.0f, 1.0f), y0 = std::clamp(m_rect.y, 0.0f, 1.0f);
  // The far edge is clipped, not the width: x 0.5 with width 1 ends at 1.5, is cut to 1 and leaves
  // 0.5, or 270 pixels of a 540 pixel target.
  float x1 = std::clamp(m_rect.x + m_rect.width, 0.0f, 1.0f),
        y1 = std::clamp(m_rect.y + m_rect.height, 0.0f, 1.0f);
  Vec2 size = targetSize();
  return ViewRect{x0 * size.x, y0 * size.y, std::max(0.0f, x1 - x0) * size.x,
                  std::max(0.0f, y1 - y0) * size.y};
}

void Camera::SetPixelRect(ViewRect pixels) {
  Vec2 size = targetSize();
  // Stored as fractions, so the rectangle scales with the target: 270 pixels of 540 become 0.5,
  // which is 540 pixels once the target is 1080 wide.
  m_rect = ViewRect{pixels.x / size.x, pixels.y / size.y, pixels.width / size.x, pixels.height / size.y};
}

int Camera::pixelWidth() const {
  return static_cast<int>(std::lround(pixelRect().width));
}

int Camera::pixelHeight() const {
  return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
  ViewRect r = pixelRect();
  return (r.width > 0 && r.height > 0) ? r.width / r.height : 1.0f;
}

Mat4 Camera::cameraToWorldMatrix() const {
  const Transform* t = transform();
  if (!t) return Mat4(1.0f);
  return glm::translate(Mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
}

Mat4 Camera::worldToCameraMatrix() const {
  return glm::inverse(cameraToWorldMatrix());
}

Mat4 Camera::projectionMatrix() const {
  float a = aspect();
  if (m_orthographic) {
    float h = m_orthographicSize, w = h * a;
    return glm::orthoLH_NO(-w, w, -h, h, m_near, m_far);
  }
  return glm::perspectiveLH_NO(m_fieldOfView * math::kDeg2Rad, a, m_near, m_far);
}

Mat4 Camera::viewProjectionMatrix() const {
  return projectionMatrix() * worldToCameraMatrix();
}

Vec3 Camera::ScreenToViewportPoint(Vec3 p) const {
  ViewRect r = pixelRect();
  float w = r.width > 0 ? r.width : 1.0f, h = r.height > 0 ? r.height : 1.0f;
  return Vec3((p.x - r.x) / w, (p.y - r.y) / h, p.z);
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
  ViewRect r = pixelRect();
  return Vec3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

Ray Camera::ViewportPointToRay(Vec3 v) const {
  // Maps 0..1 to -1..1 with the centre at 0: viewport x 0.75 gives nx 0.5. The input's z is not
  // used.
  const float nx = 2.0f * v.x - 1.0f, ny = 2.0f * v.y - 1.0f;
  const float a = aspect();
  Vec3 localOrigin, localDir;
  if (m_orthographic) {
    localOrigin = Vec3(nx * m_orthographicSize * a, ny * m_orthographicSize, m_near);
    localDir = math::kForward;
  } else {
    const float t = std::tan(m_fieldOfView * math::kDeg2Rad * 0.5f);
    localDir = glm::normalize(Vec3(nx * t * a, ny * t, 1.0f));
    // The unnormalised point lies at depth 1, so scaling it by the near distance puts the origin
    // on the near plane; the unit direction would fall short of it away from the centre.
    localOrigin = Vec3(nx * t * a, ny * t, 1.0f) * m_near;
  }
  const Transform* tr = transform();
  if (!tr) return Ray{localOrigin, localDir};
  Quat q = tr->rotation();
  return Ray{tr->position() + q * localOrigin, glm::normalize(q * localDir)};
}

Ray Camera::ScreenPointToRay(Vec3 p) const {
  return ViewportPointToRay(ScreenToViewportPoint(p));
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 c = Vec3(worldToCameraMatrix() * Vec4(world, 1.0f));
  const float a = aspect();
  float nx, ny;
  if (m_orthographic) {
    nx = c.x / (m_orthographicSize * a);
    ny = c.y / m_orthographicSize;
  } else {
    const float t = std::tan(m_fieldOfView * math::kDeg2Rad * 0.5f);
    // Only the divisor is adjusted; the returned z stays the true depth. Behind the camera it is
    // negative, which mirrors x and y, so callers must check z first. At a 60 degree field of view
    // t is about 0.577, so a point 1 up and 2 ahead gives ny 0.866 and viewport y 0.933.
    const float z = SafeDepth(c.z);
    nx = c.x / (z * t * a);
    ny = c.y / (z * t);
  }
  return Vec3((nx + 1.0f) * 0.5f, (ny + 1.0f) * 0.5f, c.z);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  const float nx = 2.0f * v.x - 1.0f, ny = 2.0f * v.y - 1.0f;
  const float a = aspect(), d = v.z;
  Vec3 local;
  if (m_orthographic) {
    local = Vec3(nx * m_orthographicSize * a, ny * m_orthographicSize, d);
  } else {
    const float t = std::tan(m_fieldOfView * math::kDeg2Rad * 0.5f);
    // Undoes the divide in WorldToViewportPoint: ny 0.866 at depth 2 gives 0.866 * 0.577 * 2,
    // about 1 unit up. At depth 0 the result is the camera's own position.
    local = Vec3(nx * t * a * d, ny * t * d, d);
  }
  return Vec3(cameraToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Camera::ScreenToWorldPoint(Vec3 p) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(p));
}

}  // namespace eng
