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

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "game/content/CGameObject.h"

namespace mossgrove {

class CARBaseState {
 public:
  /// How far in front of the game camera the node centre is placed.
  static constexpr float kPlaceDistance = 0.25f;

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
  /// The node centre 0.25 in front of the main camera; the board root unturned at the game root.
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
};

}  // namespace mossgrove
