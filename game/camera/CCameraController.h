#pragma once
// CCameraController is the board camera: it holds the normal and the AR handler, enters the one that
// matches the player's AR setting, passes the battle's moments on to them and raises OnRotatedStage when
// a board turn ends. A controller of the registry, destroyed by the map controller.
#include <memory>

#include "engine/core/Math.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "game/core/IController.h"

namespace mossgrove {

class CCameraHandler;
class CCameraARHandler;

class CCameraController : public IController {
 public:
  /// Zoom limits: distance in world units from the camera to the board centre.
  static constexpr float MAX_DISTANCE = 0.6f;
  static constexpr float MIN_DISTANCE = 0.2f;

  CCameraController();
  ~CCameraController() override;

  /// A one-finger or two-finger board turn has ended.
  eng::Observable<eng::Unit> OnRotatedStage() const;
  void RaiseRotatedStage();

  /// Both handlers Init (the battle begins; the centre is read again on Enter).
  void Init(eng::Vec3 centerOfNodes);
  void LoadObjects() override;
  /// Enters the handler that matches the player's AR setting, leaving the other.
  void OnChangeMode();
  void Enter();
  void ExitAll();
  void DoEnd();
  void Retry();
  void Dispose() override;

  CCameraHandler* DefaultHandler() const { return m_CameraDefaultHandlder.get(); }
  CCameraARHandler* ARHandler() const { return m_CameraARHandlder.get(); }

 private:
  static bool IsARMode();

  std::unique_ptr<CCameraHandler> m_CameraDefaultHandlder;
  std::unique_ptr<CCameraARHandler> m_CameraARHandlder;
  std::unique_ptr<eng::Subject<eng::Unit>> m_OnRotatedStage;
};

}  // namespace mossgrove
