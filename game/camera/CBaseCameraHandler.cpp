/*
 * Turns one-finger drags, two-finger twists and pinches into turns and zooms of the board. The
 * gesture handlers only store pending amounts; Step, run on late update while the game is playing,
 * applies them to the board and zeroes them. EnterGestures wires the input streams to the handlers
 * and fetches the controllers through Init if needed, and ExitGestures drops the subscriptions.
 * The pointer must be pressed, then moved once to set a reference, before a further move turns
 * anything.
 */
#include "game/camera/CBaseCameraHandler.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/rx/Rx.h"
#include "game/board/CBoardGate.h"
#include "game/board/CInputController.h"
#include "game/board/CMapController.h"
#include "game/board/CNodeController.h"
#include "game/board/CTunnelController.h"
#include "game/camera/CCameraController.h"
#include "game/core/CControllerContainer.h"

namespace mossgrove {

// The subscriptions capture this, so they must end before the object does.
CBaseCameraHandler::~CBaseCameraHandler() {
  if (m_Disposable) m_Disposable->Dispose();
}

void CBaseCameraHandler::Init() {
  if (m_Disposable) m_Disposable->Dispose();
  m_Disposable = std::make_unique<eng::DisposableGroup>();
  m_Entered = false;
  if (!m_InputController) m_InputController = CControllerContainer::Get<CInputController>();
  if (!m_PieceController) m_PieceController = CControllerContainer::Get<CTunnelController>();
}

void CBaseCameraHandler::Dispose() {
  m_InputController = nullptr;
  m_PieceController = nullptr;
  if (m_Disposable) m_Disposable->Dispose();
  m_Entered = false;
}

// Entering after Dispose works because the null input controller sends it through Init, which
// makes a fresh group. Clearing the group first keeps a repeated entry from handling each event
// twice.
void CBaseCameraHandler::EnterGestures(bool withZoom) {
  if (!m_Disposable || !m_InputController) Init();
  m_Disposable->Clear();
  CInputController* in = m_InputController;
  eng::DisposableGroup& g = *m_Disposable;
  in->OnMouseDownAsObservable().Subscribe([this](const eng::Vec3& p) { OnDown(p); }, g);
  in->OnMouseMoveAsObservable().Subscribe([this](const eng::Vec3& p) { OnMove(p); }, g);
  in->OnMouseUpAsObservable().Subscribe([this](const eng::Vec3& p) { OnUp(p); }, g);
  in->On2MouseDownAsObservable().Subscribe([this](const stTwoFinger& f) { On2Down(f); }, g);
  in->On2MouseMoveAsObservable().Subscribe([this](const stTwoFinger& f) { On2Move(f); }, g);
  in->On2MouseUpAsObservable().Subscribe([this](const stTwoFinger& f) { On2Up(f); }, g);
  if (withZoom) in->OnPinchZoom().Subscribe([this](const float& v) { OnPinch(v); }, g);
  // Swipes are subscribed and ignored: neither mode pans the board.
  in->OnSwipeBy2Finger().Subscribe([](const eng::Vec3&) {}, g);
  auto* nodes = CControllerContainer::Peek<CNodeController>();
  m_Center = nodes ? nodes->CenterOfNodes : eng::Vec3(0.0f);
  if (withZoom) m_DeltaPinch = 0.0f;
  eng::rx::EveryLateUpdate().Subscribe(
      [this, withZoom](const long&) {
        if (CBoardGate::IsPlaying()) Step(withZoom);
      },
      g);
  m_Entered = true;
}

void CBaseCameraHandler::ExitGestures() {
  m_AddVector = eng::Vec3(0.0f);
  if (m_Disposable) m_Disposable->Clear();
  m_Entered = false;
}

void CBaseCameraHandler::OnDown(eng::Vec3 p) {
  m_Status = eStauts::None;
  m_LastMousePos = p;
  m_AddVector = eng::Vec3(0.0f);
  bRotateOneFinger = false;
  bRotateTwoFinger = false;
}

void CBaseCameraHandler::OnMove(eng::Vec3 p) {
  auto* pieces = CControllerContainer::Peek<CTunnelController>();
  // While a piece is dragged or selected the pointer belongs to it, so the board must not turn as
  // well.
  if (pieces && (pieces->IsDraggingBlock.Value() || pieces->SelectedTunnel.Value())) return;
  // The first move after a press only sets the reference point, so the board does not jump.
  if (m_Status == eStauts::None) {
    m_LastMousePos = p;
    m_Status = eStauts::RotateOneFinger;
  } else if (m_Status == eStauts::RotateOneFinger &&
             CBoardGate::CheckAction(eAction::RotateStageOnefinger, nullptr)) {
    // A mouse held still reports a move every frame; only a pointer that moved has turned the board.
    if (p == m_LastMousePos) return;
    const eng::Vec3 d = (p - m_LastMousePos) * eng::Time::deltaTime() * kOneFingerFactor;
    // Added up, since several moves may arrive before the next Step.
    m_AddVector += eng::Vec3(d.x, d.y, 0.0f);
    m_LastMousePos = p;
    bRotateOneFinger = true;
  }
}

void CBaseCameraHandler::OnUp(eng::Vec3 p) {
  m_LastMousePos = p;
  m_Status = eStauts::None;
  // The flag is set only by a move that turned the board and cleared on the next press, so a plain
  // tap raises nothing.
  if (bRotateOneFinger && m_CameraController) m_CameraController->RaiseRotatedStage();
}

void CBaseCameraHandler::On2Down(const stTwoFinger&) {
  // Ends a one-finger turn in progress; the next move of either kind starts from a new reference.
  m_Status = eStauts::None;
  bRotateTwoFinger = false;
}

void CBaseCameraHandler::On2Move(const stTwoFinger& f) {
  if (m_Status == eStauts::RotateTwoFinger)
    Twist(m_LastVectorRotate, f.GetDir());
  else if (m_Status == eStauts::None)
    m_Status = eStauts::RotateTwoFinger;
  m_LastVectorRotate = f.GetDir();
}

void CBaseCameraHandler::Twist(eng::Vec2 from, eng::Vec2 to) {
  if (!CBoardGate::CheckAction(eAction::RotateStageTwofinger, nullptr)) return;
  // Signed angle about the screen's normal (0, 0, 1): positive when the pair turns anticlockwise.
  const eng::Vec3 a(from, 0.0f), b(to, 0.0f);
  const float la = glm::length(a), lb = glm::length(b);
  float angle = 0.0f;
  // Touches that coincide give a zero direction, which counts as no turn. The clamp keeps rounding
  // from pushing the cosine past 1, where acos gives NaN. From (1, 0) to (0, 1) the angle is 90;
  // to (0, -1) the cross product's z is -1, so it is -90.
  if (la > 0 && lb > 0) {
    const float cosv = glm::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    angle = std::acos(cosv) * eng::math::kRad2Deg;
    if (glm::cross(a, b).z < 0) angle = -angle;
  }
  m_AddAngle = angle;
  eng::LogDebug(eng::Str("two-finger twist ", angle));
  bRotateTwoFinger = true;
}

void CBaseCameraHandler::On2Up(const stTwoFinger&) {
  m_Status = eStauts::None;
  if (bRotateTwoFinger && m_CameraController) m_CameraController->RaiseRotatedStage();
}

void CBaseCameraHandler::OnPinch(float v) {
  // Zooming is a two-finger gesture (the wheel's too): a tutorial step teaching something else refuses it.
  if (!CBoardGate::CheckAction(eAction::RotateStageTwofinger, nullptr)) return;
  m_DeltaPinch = (m_DeltaPinch + v) * kPinchFactor;
}

// Moves the root so that m_Center stays put after a turn about the root's own origin. With centre
// (1, 0, 0) and a half turn about up, the position becomes (2, 0, 0), and the centre lands on (1,
// 0, 0) again. The world rotation is used for a local position, so this relies on an unrotated
// parent.
void CBaseCameraHandler::Recentre() {
  eng::GameObject* root = CMapController::Root.get();
  if (!root) return;
  root->transform()->SetLocalPosition(root->transform()->rotation() * (-m_Center) + m_Center);
}

void CBaseCameraHandler::Step(bool withZoom) {
  eng::GameObject* root = CMapController::Root.get();
  eng::Camera* cam = eng::Camera::main();
  if (!root || !cam) return;
  eng::Transform* t = root->transform();
  if (m_AddVector != eng::Vec3(0.0f)) {
    eng::Vec3 v = t->position() - cam->transform()->position();
    // Flattened so the tilt axis stays level: looking along (0, 0, 1) gives (1, 0, 0). With the
    // camera straight above or below the board there is no such axis, and the tilt is skipped.
    v.y = 0.0f;
    if (glm::length(v) > 0) v = glm::normalize(v);
    const eng::Vec3 across = glm::cross(eng::math::kUp, v);
    if (glm::length(across) > 0) t->Rotate(across, m_AddVector.y * kTurnFactor, eng::Space::World);
    t->Rotate(eng::math::kUp, m_AddVector.x * -kTurnFactor, eng::Space::World);
    Recentre();
    m_AddVector = eng::Vec3(0.0f);
  }
  if (m_AddAngle != 0.0f) {
    t->Rotate(eng::math::kForward, m_AddAngle, eng::Space::World);
    Recentre();
    m_AddAngle = 0.0f;
  }
  if (withZoom && m_DeltaPinch != 0.0f) {
    const eng::Vec3 d = CMapController::GetRealCenterNode() - cam->transform()->position();
    const float dist = glm::length(d);
    // Past a limit only the zoom that leads back is accepted: a positive pinch brings the board
    // nearer, a negative one takes it away. The zero test also guards the division by dist below.
    if ((dist > CCameraController::MAX_DISTANCE && m_DeltaPinch < 0) ||
        (dist < CCameraController::MIN_DISTANCE && m_DeltaPinch > 0) || dist <= 0) {
      m_DeltaPinch = 0.0f;
      return;
    }
    if (eng::GameObject* ar = CMapController::ARGameRoot.get())
      ar->transform()->Translate(-(m_DeltaPinch * eng::Time::deltaTime() * kZoomSpeed) * (d / dist),
                                 eng::Space::World);
    m_DeltaPinch = 0.0f;
  }
}

}  // namespace mossgrove
