#pragma once
// CHomeLogicController turns the pointer into turns of the stage cube and stage choices on the home
// scene: a press on the cube starts a drag, moves turn it, a release snaps it, and a quick tap while a
// locked stage faces the player opens the locked-stage notice. Each stage the cube publishes becomes the
// player's LastSelectedStage and is shown by the home HUD. It shows the driver's home background (which
// holds the home view; the scene's own camera stays off while home is shown) and owns the cube.
//
// It lives in the controller registry from the creation of the home scene's loading job, which takes it
// first, to that job's disposal, which removes it (Dispose hides the background, destroys the cube and
// removes the input controller). The home HUD calls LoadObjects once its panel is ready.
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "game/core/IController.h"

namespace eng {
class GameObject;
}

namespace mossgrove {

class CHomeCubeEntity;
class CInputController;

class CHomeLogicController : public IController {
 public:
  /// The home background's template, used when the driver has none yet.
  static constexpr const char* HOME_BACKGROUND_PATH = "resources/prefab/HomeBackground.x";
  /// The layer the scene job places decorations on; the home view shows it.
  static constexpr int kDecorationLayer = 2;
  /// How long after a press a move first counts, and how short and still a tap is.
  static constexpr double kFirstMoveSeconds = 0.05;
  static constexpr float kMoveThreshold = 0.7f;
  static constexpr double kTapSeconds = 0.3;
  static constexpr float kTapDistance = 0.5f;

  CHomeLogicController();
  ~CHomeLogicController() override;
  CHomeLogicController(const CHomeLogicController&) = delete;
  CHomeLogicController& operator=(const CHomeLogicController&) = delete;

  /// Shows the home background, loads the cube (which then turns to the stage last chosen) and switches
  /// the scene's main camera off.
  void LoadObjects() override;
  void Dispose() override;

  /// LastSelectedStage = stageID (not saved here), and the home HUD shows that stage.
  void SetStage(uint32_t stageID);

  void HandleMouseDown(eng::Vec3 p);
  void HandleMouseMove(eng::Vec3 p);
  void HandleMouseUp(eng::Vec3 p);
  /// True while the settings, home offer, character or guide screen is open.
  bool IsLockRotate() const;
  /// A quick, still tap while a stage that is not open faces the player opens the locked-stage notice.
  void CheckLock(eng::Vec3 p);

  CHomeCubeEntity* cube() const { return m_HomeStageCube.get(); }
  CInputController* inputController() const { return m_InputController; }
  bool isRotate() const { return m_IsRotate; }

 private:
  void ShowHomeBackground(bool show);
  /// The locked-stage notice is on screen (opening, open or closing).
  bool NoticeShown() const;

  eng::DisposableGroup m_Disposable;
  std::unique_ptr<CHomeCubeEntity> m_HomeStageCube;
  CInputController* m_InputController = nullptr;
  eng::Vec3 m_LastPos{0.0f};
  eng::Vec3 m_MouseDown{0.0f};
  bool m_FirstRotate = false;
  double m_LastTimeMouseDown = -1e9;
  bool m_IsRotate = false;
  bool m_Disposed = false;
  eng::ObjectRef<eng::GameObject> m_HiddenCamera;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace mossgrove
