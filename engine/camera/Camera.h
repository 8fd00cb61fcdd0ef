#pragma once
// Camera is the component through which the scene is seen: a left-handed perspective (or orthographic)
// projection looking along its object's +z, what it clears to, which layers it draws, where on the screen
// (or into which render texture) it draws, and in which order among the other cameras. It holds no GPU
// state; the renderer reads these fields each frame. The projection queries (screen point to ray, world
// point to screen point, viewport conversions) are plain math and work headless.
//
// Screen points are pixels with the origin at the bottom left of the camera's target (the screen, or its
// render texture); viewport points run 0..1 over the camera's own pixel rectangle. A point's z is the
// distance in world units in front of the camera, along its forward axis.
//
// Cameras are owned by their game objects. `Camera::main()` is the first enabled camera on a live object
// tagged "MainCamera"; it is looked up each call, so it follows scene changes without any bookkeeping.
#include <cstdint>
#include <vector>

#include "engine/camera/Ray.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace eng {

class RenderTexture;  // defined by the renderer; the camera only keeps the pointer

enum class CameraClearFlags : uint8_t {
  SolidColor,  // colour and depth cleared to backgroundColor
  Depth,       // only depth cleared: draws over what earlier cameras drew
  Nothing,     // nothing cleared
};

/// A camera's rectangle on its target: x, y of the lower-left corner, width, height (in 0..1 of the
/// target for rect(), in pixels for pixelRect()). Separate from the renderer's sprite Rect so that the
/// camera needs nothing of the renderer.
struct ViewRect {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

class Camera : public Copyable<Camera> {
 public:
  Camera();
  Camera(const Camera& other);
  ~Camera() override;

  /// The first enabled camera on a live object tagged "MainCamera", or null.
  static Camera* main();
  /// Every enabled camera on a live object, in drawing order: lower depth first; equal depths keep the
  /// order in which the cameras were made.
  static std::vector<Camera*> allCameras();
  /// The same into `out` (cleared first), so a caller asking every frame reuses its list.
  static void allCamerasInto(std::vector<Camera*>& out);

  bool enabled() const { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  /// Enabled and on a live object: the renderer draws it and main() may return it.
  bool isActiveAndEnabled() const;

  // Projection.
  /// Vertical field of view in degrees (perspective), clamped to [0.01, 179].
  float fieldOfView() const { return m_fieldOfView; }
  void SetFieldOfView(float degrees);
  float nearClipPlane() const { return m_near; }
  void SetNearClipPlane(float d);
  float farClipPlane() const { return m_far; }
  void SetFarClipPlane(float d);
  bool orthographic() const { return m_orthographic; }
  void SetOrthographic(bool ortho) { m_orthographic = ortho; }
  /// Half the view's height in world units (orthographic).
  float orthographicSize() const { return m_orthographicSize; }
  void SetOrthographicSize(float size) { m_orthographicSize = size; }

  // Drawing.
  CameraClearFlags clearFlags() const { return m_clearFlags; }
  void SetClearFlags(CameraClearFlags f) { m_clearFlags = f; }
  Color backgroundColor() const { return m_background; }
  void SetBackgroundColor(Color c) { m_background = c; }
  /// Drawing order among cameras: lower first.
  float depth() const { return m_depth; }
  void SetDepth(float d) { m_depth = d; }
  /// Layers drawn (bit i = layer i).
  uint32_t cullingMask() const { return m_cullingMask; }
  void SetCullingMask(uint32_t mask) { m_cullingMask = mask; }

  // Target.
  /// The render texture drawn into, or null for the screen.
  RenderTexture* targetTexture() const { return m_target; }
  /// Draws into `texture` of the given size in pixels (the camera cannot ask the texture itself);
  /// null goes back to the screen.
  void SetTargetTexture(RenderTexture* texture, int width, int height);
  /// The part of the target drawn into, in 0..1 of the target's size. Default (0, 0, 1, 1).
  ViewRect rect() const { return m_rect; }
  void SetRect(ViewRect r) { m_rect = r; }
  /// The drawn part in pixels of the target (the screen's or the render texture's size).
  ViewRect pixelRect() const;
  void SetPixelRect(ViewRect pixels);
  int pixelWidth() const;
  int pixelHeight() const;
  /// Width over height of the pixel rectangle (1 when it is empty).
  float aspect() const;
  /// Size of the target in pixels: the render texture's when set, otherwise Screen's.
  Vec2 targetSize() const;

  // Matrices (left-handed; clip z runs -1..1 as OpenGL wants).
  /// World to camera space: the inverse of the object's position and rotation (scale ignored).
  Mat4 worldToCameraMatrix() const;
  Mat4 cameraToWorldMatrix() const;
  Mat4 projectionMatrix() const;
  /// projectionMatrix × worldToCameraMatrix.
  Mat4 viewProjectionMatrix() const;

  // Conversions.
  /// A ray from the near plane through the screen point (z ignored), direction normalised. The centre of
  /// the pixel rectangle gives the camera's forward ray.
  Ray ScreenPointToRay(Vec3 screenPoint) const;
  Ray ViewportPointToRay(Vec3 viewportPoint) const;
  /// Pixels on the target, z = distance in front of the camera (negative behind it).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  /// z of the input is the distance in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screenPoint) const;
  Vec3 ViewportToWorldPoint(Vec3 viewportPoint) const;
  Vec3 ScreenToViewportPoint(Vec3 screenPoint) const;
  Vec3 ViewportToScreenPoint(Vec3 viewportPoint) const;

 private:
  bool m_enabled = true;
  float m_fieldOfView = 60.0f;
  float m_near = 0.3f;
  float m_far = 1000.0f;
  bool m_orthographic = false;
  float m_orthographicSize = 5.0f;
  CameraClearFlags m_clearFlags = CameraClearFlags::SolidColor;
  Color m_background{0.19f, 0.30f, 0.47f, 1.0f};
  float m_depth = 0.0f;
  uint32_t m_cullingMask = Layers::kEverything;
  RenderTexture* m_target = nullptr;
  int m_targetWidth = 0, m_targetHeight = 0;
  ViewRect m_rect{0, 0, 1, 1};
  uint64_t m_order = 0;  // creation order, for stable drawing order at equal depth
};

}  // namespace eng
