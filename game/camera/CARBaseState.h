#pragma once
// CARBaseState is the display mode of the game scene: the object that holds the camera the board is seen
// through and the game root the board root "Root" hangs from. CGameController picks one of its two kinds
// when it is made (CARAndroidState on a device with AR, CARAndroidNoSupportState otherwise), owns it for
// the game scene, and calls Init and LoadObjects when the battle begins, Enter once the object has loaded,
// EnableAR/DisableAR and ResetPos when the mode is applied, Hide when the player leaves the course and
// Dispose at the end. The virtual operations do nothing here (Dispose ends the group). The game controller
// hears that the display object has loaded through the action it gives at construction, so the display
// mode never names the battle above it.
//
// Both kinds share the rig below: the display object loaded from a template with a child "GameRoot", the
// template's camera (the main camera once the template has loaded, since the scene's own is hidden) and a
// game camera on that camera's first child, which becomes the main camera so that picking, board turns and
// the placement all use it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "game/content/CGameObject.h"

namespace mossgrove {

class CARBaseState {
 public:
  /// How far in front of the game camera the node centre is placed (AR mode), and where on the table the
  /// board rests in normal mode: that far in front of the camera as the template stands.
  static constexpr float kPlaceDistance = 0.25f;
  /// The part of the screen the starting view fits the board into in normal mode, in 0..1 of the screen
  /// (left, bottom, right, top; origin bottom left): below the HUD's top bar (its lowest element ends 188
  /// canvas units under the top of 1920) and above the tray (298 units over the bottom), with the
  /// screen-edge margin of 48 on every side.
  static constexpr float kAreaLeft = 48.0f / 1080.0f, kAreaRight = 1.0f - 48.0f / 1080.0f,
                         kAreaBottom = (298.0f + 48.0f) / 1920.0f,
                         kAreaTop = 1.0f - (188.0f + 48.0f) / 1920.0f;
  /// Room kept round every framed point: half a grid step, the reach of a piece or the ball from its centre.
  static constexpr float kFrameRadius = 0.025f;

  /// The distance from `camera` to `focus` along the camera's ray through the area's centre at which every
  /// point of `points` (world space), grown by `radius`, is seen inside the area; the camera's rotation,
  /// field of view and aspect are kept. At least `minDistance`.
  static float FitDistance(const eng::Camera& camera, eng::Vec3 focus, const std::vector<eng::Vec3>& points,
                           float radius, float minDistance);
  /// The unit direction, in world space, of the camera's ray through the area's centre.
  static eng::Vec3 AreaDirection(const eng::Camera& camera);
  /// The points the starting view keeps in sight, in the board root's space: every node, the ball's start
  /// (half a step before the start node, against the start direction) and the apple's node.
  static std::vector<eng::Vec3> FramedPoints();

  /// `loadObjectsCompleted` is called once the display object has loaded
  /// (CGameController.LoadObjectsCompleted).
  explicit CARBaseState(std::function<void()> loadObjectsCompleted)
      : m_LoadObjectsCompleted(std::move(loadObjectsCompleted)) {}
  virtual ~CARBaseState();
  CARBaseState(const CARBaseState&) = delete;
  CARBaseState& operator=(const CARBaseState&) = delete;

  virtual void Init() {}
  virtual void Dispose() { m_Disposable.Dispose(); }
  virtual void LoadObjects() {}
  virtual void Enter() {}
  virtual void Exit() {}
  virtual void Hide() {}
  virtual void ResetPos() {}
  virtual void EnableAR() {}
  virtual void DisableAR() {}

  eng::GameObject* ARObject() const;
  eng::GameObject* GameARRoot() const { return m_GameARRoot.get(); }
  eng::Camera* ARCamera() const { return m_ARCamera.get(); }
  eng::Camera* GameCamera() const { return m_GameCamera.get(); }

 protected:
  /// Step 1 of loading: the display object's template is asked for and the scene's camera hidden; when it
  /// has loaded the rig is found, the cameras re-tagged, the AR camera switched off unless `arCamera`,
  /// the object hidden and the game controller told.
  void LoadRig(const std::string& path, bool arCamera);
  /// Shows the object and the game root and hangs the board root from it, unturned at its origin.
  void EnterRig();
  /// In normal mode the camera back where the template placed it (in AR mode it stays where the device
  /// is), and the node centre 0.25 in front of it; in normal mode
  /// the camera then moves back along its view of the board area until the whole board fits there
  /// (FitDistance, at least the zoom's least distance), the board staying on the table. The board root
  /// unturned at the game root in both.
  void PlaceBoard();
  /// Hide for leaving: the AR camera off and back to the screen, the object hidden and destroyed.
  void HideRig();
  void DestroyRig();
  /// Called when the rig has loaded, before the game controller hears of it.
  virtual void OnRigLoaded() {}

  std::function<void()> m_LoadObjectsCompleted;
  eng::DisposableGroup m_Disposable;
  std::unique_ptr<CGameObject> m_ARObject;
  eng::ObjectRef<eng::GameObject> m_GameARRoot;
  eng::ObjectRef<eng::Camera> m_ARCamera;
  eng::ObjectRef<eng::Camera> m_GameCamera;
  /// The AR camera's local position as the template placed it; normal-mode framing starts from there.
  eng::Vec3 m_CameraHome{0.0f};
};

}  // namespace mossgrove
