/*
 * Runs the single steps of the tutorial. On Enter a step resolves what it needs, mostly from the
 * controller's current row, and most steps then start moving the overlay's hand. The click and
 * introduce steps finish inside CheckAction; the others only give permission there and finish on
 * an event from the piece, input or camera side. Subscriptions live in two groups: m_Disposable
 * lasts from Enter to Exit, m_DisposableState for one phase of the hand's loop. Looping steps call
 * BeginLoop once, after which each phase's timer or arrival test calls SetPhase to start the next.
 */
#include "game/tutorial/CTutorialStates.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/rx/Rx.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/CApplelEntity.h"
#include "game/battle/CBattleController.h"
#include "game/board/CInputController.h"
#include "game/board/CInputHandler.h"
#include "game/board/CTunnelController.h"
#include "game/board/CTunnelEntity.h"
#include "game/camera/CCameraController.h"
#include "game/core/CControllerContainer.h"
#include "game/data/CSVTutorial.h"
#include "game/tutorial/CTutorialController.h"
#include "game/tutorial/CTutorialObjects.h"
#include "game/tutorial/CTutorialVM.h"

namespace mossgrove {

namespace {

using CTutorialObjects::CanvasPoint;
using CTutorialObjects::MoveTowards;

constexpr float kPhase = 0.6f;      // the rest at either end of a hand's loop
constexpr float kPressHold = 2.0f;  // how long the hand holds a press
// Canvas units per second, scaled by the frame time: a frame of 0.02 s moves the dragging hand by
// up to 20 units and the sliding hand by up to 10.
constexpr float kDragSpeed = 1000.0f;
constexpr float kSlideSpeed = 500.0f;
// A move counts as done below this distance. The test uses the position before the frame's own
// step, so a hand 12 units away still moves this frame and the phase ends on a later one.
constexpr float kArrived = 10.0f;
constexpr float kBack = 300.0f;  // how far the hand stands back from the canvas while it drags
// Two Euler angle vectors count as equal below this distance (degrees). Read back from a float rotation,
// 180 carries an error of about 0.00002, so a finer tolerance would miss a piece standing exactly right.
constexpr float kAngleTolerance = 0.001f;

// Null when there is no controller or no current row. The helpers below accept that null, so an
// Enter can pass the result on without testing it first.
const CSV::CSVTutorial* Row(CTutorialController* c) {
  return c ? c->TutorialStep() : nullptr;
}
CTutorialVM* Overlay(CTutorialController* c) {
  return c ? c->TutorialVM() : nullptr;
}
eng::ui::RectTransform* HandOf(CTutorialController* c) {
  CTutorialVM* vm = Overlay(c);
  return vm ? vm->Hand() : nullptr;
}
void Trigger(CTutorialController* c, eHandAction a) {
  if (CTutorialVM* vm = Overlay(c)) vm->SetHandTrigger(a);
}

/// The row's object `index` (name and lookup kind), or null.
eng::GameObject* Target(const CSV::CSVTutorial* row, size_t index) {
  if (!row || index >= row->ObjectNames.size()) return nullptr;
  // The type list may be shorter than the name list; a name without a type is looked up as a World
  // object. With two names and one type, the second name is World.
  const eTutorialObjectType type =
      index < row->OjectTypes.size() ? row->OjectTypes[index] : eTutorialObjectType::World;
  eng::GameObject* obj = CTutorialObjects::GetGameObjectByName(row->ObjectNames[index], type);
  if (!obj)
    eng::LogWarning(eng::Str("Tutorial: row ", row->id, " names \"", row->ObjectNames[index],
                             "\", which is not there; the step waits for it"));
  return obj;
}
// Must use the same default as Target, or an object could be looked up as one kind and have the
// hand placed as for another.
eTutorialObjectType TypeOf(const CSV::CSVTutorial* row, size_t index) {
  return row && index < row->OjectTypes.size() ? row->OjectTypes[index] : eTutorialObjectType::World;
}
std::string NameOf(const CSV::CSVTutorial* row, size_t index) {
  return row && index < row->ObjectNames.size() ? row->ObjectNames[index] : std::string();
}

/// The same live scene object (a destroyed one counts as none).
bool Same(eng::GameObject* obj, const eng::ObjectRef<eng::GameObject>& target) {
  return obj && target.get() && obj == target.get();
}

/// Every frame, the hand on a board object's canvas point (nothing in a frame without it or a camera).
void FollowEveryFrame(CTutorialController* c, eng::ObjectRef<eng::GameObject> target,
                      eng::DisposableGroup& g) {
  // The point is worked out anew each frame because the object or the camera may move. The lambda
  // keeps its own copy of the controller pointer, which Dispose does not reset, so the
  // subscription has to end with its group.
  eng::rx::EveryUpdate().Subscribe(
      [c, target](const long&) {
        eng::ui::RectTransform* hand = HandOf(c);
        auto p = CanvasPoint(target.get());
        if (hand && p) hand->SetLocalPosition(*p);
      },
      g);
}

// Places the hand once, in world space. The step back is taken from the local position read after
// that move: a hand landing at local (40, 20, 0) ends at (40, 20, -300).
void PutHandOn(CTutorialController* c, eng::GameObject* target, bool standBack) {
  eng::ui::RectTransform* hand = HandOf(c);
  if (!hand || !target) return;
  hand->SetPosition(target->transform()->position());
  if (standBack) hand->SetLocalPosition(hand->localPosition() - eng::Vec3(0.0f, 0.0f, kBack));
}

}  // namespace

// ---- Base -------------------------------------------------------------------------------------------

CTutorialBaseState::CTutorialBaseState()
    : m_TutorialController(CControllerContainer::Get<CTutorialController>()) {}

CTutorialBaseState::~CTutorialBaseState() {
  m_Disposable.Dispose();
}

// With the controller null, the row, overlay and hand helpers all return null, so later calls into
// the step find nothing to work on.
void CTutorialBaseState::Dispose() {
  m_TutorialController = nullptr;
  m_Disposable.Clear();
  m_Disposable.Dispose();
}

// Clears the group without disposing it, because the same instance is entered again and subscribes
// into this group once more.
void CTutorialBaseState::Exit() {
  m_Disposable.Clear();
}

// The phase group goes first, so no timer or frame callback of the loop is left when the base
// drops the controller.
void CTutorialAnimatedState::Dispose() {
  m_DisposableState.Clear();
  m_DisposableState.Dispose();
  CTutorialBaseState::Dispose();
}

void CTutorialAnimatedState::Exit() {
  m_DisposableState.Clear();
  CTutorialBaseState::Exit();
}

// The notification is forced because `state` may already hold MouseDown, either from its initial
// value or from the previous run of this step, and observers should still hear that a loop has
// begun.
void CTutorialAnimatedState::BeginLoop() {
  m_DisposableState.Clear();
  state.SetValueAndForceNotify(eState::MouseDown);
  EnterPhase(eState::MouseDown);
}

// Clearing must come before EnterPhase, which fills the same group for the new phase. Callers are
// mostly callbacks held by that group, so they call this as their last action.
void CTutorialAnimatedState::SetPhase(eState phase) {
  m_DisposableState.Clear();
  state.SetValue(phase);
  EnterPhase(phase);
}

// ---- Click ------------------------------------------------------------------------------------------

void CTutorialClick::Enter() {
  m_Object = nullptr;
  const CSV::CSVTutorial* row = Row(m_TutorialController);
  // Depends on the row's text and not on the lookup: a target that is named but not found still
  // counts as a target, and a tap anywhere then does not end the step.
  m_HasTarget = row && !row->ObjectNames.empty() && !row->ObjectNames[0].empty();
  if (!m_HasTarget) {
    eng::LogInfo("Need Click Anywhere");
    return;
  }
  Trigger(m_TutorialController, eHandAction::Click);
  m_Object = Target(row, 0);
  // A World object is followed every frame through its canvas point; any other kind gets the hand
  // once, at its own world position.
  if (TypeOf(row, 0) == eTutorialObjectType::World) {
    FollowEveryFrame(m_TutorialController, m_Object, m_Disposable);
  } else {
    PutHandOn(m_TutorialController, m_Object.get(), false);
    // The finishing picture is shown only for a target that is not a World object, on a row whose
    // NextID is 0.
    if (row->NextID == 0)
      if (CTutorialVM* vm = Overlay(m_TutorialController)) vm->ShowClickFinish();
  }
  eng::LogInfo(eng::Str("Need Click ", NameOf(row, 0)));
}

void CTutorialClick::Exit() {
  CTutorialBaseState::Exit();
  m_Object = nullptr;
}

bool CTutorialClick::CheckAction(eAction action, eng::GameObject* obj) {
  // Exactly one kind of tap fits a row: anywhere when it names no target, or the target itself
  // when it does. The answer is stored before FinishStep, since finishing may change the members
  // it was computed from.
  const bool allowed = (action == eAction::ClickAnywhere && !obj && !m_HasTarget) ||
                       (action == eAction::ClickObject && Same(obj, m_Object));
  if (allowed && m_TutorialController) m_TutorialController->FinishStep();
  return allowed;
}

// ---- Drag and drop ----------------------------------------------------------------------------------

void CTutorialDragDrop::Enter() {
  // The first name in the row is the item to drag, the second the place to drop it.
  const CSV::CSVTutorial* row = Row(m_TutorialController);
  m_DragObject = Target(row, 0);
  m_DropObject = Target(row, 1);
  eng::LogInfo(eng::Str("Drag ", NameOf(row, 0), " into ", NameOf(row, 1)));
  // The event ends the step without looking at which piece was placed; choosing the right item and
  // place is left to CheckAction. Peek may give null, and then only the hand's loop runs.
  if (auto* pieces = CControllerContainer::Peek<CTunnelController>())
    pieces->OnPutedTunnel().Subscribe(
        [this](CTunnelEntity* const&) {
          if (m_TutorialController) m_TutorialController->FinishStep();
        },
        m_Disposable);
  BeginLoop();
}

void CTutorialDragDrop::EnterPhase(eState phase) {
  CTutorialController* c = m_TutorialController;
  switch (phase) {
    case eState::MouseDown:
      // Every round starts by putting the hand back on the item, so the loop also picks up an item
      // that has moved meanwhile.
      PutHandOn(c, m_DragObject.get(), true);
      Trigger(c, eHandAction::BeginDrag);
      eng::rx::Timer(kPhase).Subscribe([this](eng::Unit) { SetPhase(eState::MouseMove); }, m_DisposableState);
      break;
    case eState::MouseMove:
      eng::rx::EveryUpdate().Subscribe(
          [this, c](const long&) {
            eng::ui::RectTransform* hand = HandOf(c);
            // The drop point is read again each frame. While it or the hand is missing the phase
            // neither moves nor ends, and it carries on once both are there.
            auto p = CanvasPoint(m_DropObject.get());
            if (!hand || !p) return;
            // The target shares the depth at which the hand stands back. The arrival test measures
            // in three dimensions, so a target at depth 0 would pull the hand towards the canvas
            // during the drag.
            const eng::Vec3 to(p->x, p->y, -kBack);
            const bool arrived = glm::length(hand->localPosition() - to) < kArrived;
            hand->SetLocalPosition(
                MoveTowards(hand->localPosition(), to, kDragSpeed * eng::Time::deltaTime()));
            // Comes last because SetPhase clears the group holding this very subscription.
            if (arrived) SetPhase(eState::MouseUp);
          },
          m_DisposableState);
      break;
    case eState::MouseUp:
      Trigger(c, eHandAction::EndDrag);
      eng::rx::Timer(kPhase).Subscribe([this](eng::Unit) { SetPhase(eState::MouseDown); }, m_DisposableState);
      break;
  }
}

// Permits picking up the right item and dropping it on the right place, but finishes nothing; the
// placed-piece event from Enter does that.
bool CTutorialDragDrop::CheckAction(eAction action, eng::GameObject* obj) {
  return (action == eAction::DragObject && Same(obj, m_DragObject)) ||
         (action == eAction::DropObject && Same(obj, m_DropObject));
}

// ---- Introduce --------------------------------------------------------------------------------------

void CTutorialIntroduce::Enter() {
  const CSV::CSVTutorial* row = Row(m_TutorialController);
  m_obj = Target(row, 0);
  // Without the object there is no mask and no hand, yet CheckAction still accepts the tap, so the
  // step can be ended.
  if (!m_obj.get()) return;
  CTutorialController* c = m_TutorialController;
  if (TypeOf(row, 0) == eTutorialObjectType::World) {
    // Only the row naming "Character" gets a second hole, at the current apple. If there is no
    // apple or it has no canvas point, the mask keeps one hole.
    const bool withApple = NameOf(row, 0) == "Character";
    eng::ObjectRef<eng::GameObject> target = m_obj;
    eng::rx::EveryUpdate().Subscribe(
        [c, target, withApple](const long&) {
          eng::ui::RectTransform* hand = HandOf(c);
          CTutorialVM* vm = Overlay(c);
          auto p = CanvasPoint(target.get());
          if (!hand || !vm || !p) return;
          hand->SetLocalPosition(*p);
          std::vector<eng::Vec3> holes{*p};
          if (withApple) {
            CApplelEntity* apple = CApplelEntity::Current();
            if (auto a = CanvasPoint(apple ? apple->gameObject() : nullptr)) holes.push_back(*a);
          }
          // Canvas points are local positions, hence false; the branch below hands over a world
          // position and passes true.
          vm->ShowMask(false, holes);
        },
        m_Disposable);
  } else {
    PutHandOn(c, m_obj.get(), true);
    if (CTutorialVM* vm = Overlay(c)) vm->ShowMask(true, {m_obj->transform()->position()});
  }
}

// Any tap anywhere ends the step, whatever object comes with it, because the step only shows
// something.
bool CTutorialIntroduce::CheckAction(eAction action, eng::GameObject*) {
  if (action != eAction::ClickAnywhere) return false;
  if (m_TutorialController) m_TutorialController->FinishStep();
  return true;
}

// ---- Press ------------------------------------------------------------------------------------------

void CTutorialPress::Enter() {
  const CSV::CSVTutorial* row = Row(m_TutorialController);
  m_DragObject = Target(row, 0);
  eng::LogInfo(eng::Str("Need Press ", NameOf(row, 0)));
  // The step ends on the pressed-block event, not when the press is first permitted, so the player
  // has to complete the press.
  if (auto* battle = CControllerContainer::Peek<CBattleController>())
    if (CInputHandler* input = battle->InputHandler())
      input->OnPressedBlock().Subscribe(
          [this](eng::Unit) {
            if (m_TutorialController) m_TutorialController->FinishStep();
          },
          m_Disposable);
  BeginLoop();
}

void CTutorialPress::EnterPhase(eState phase) {
  CTutorialController* c = m_TutorialController;
  // Follows the piece in both phases. It is subscribed again each time because SetPhase has just
  // cleared the group that held the previous one.
  FollowEveryFrame(c, m_DragObject, m_DisposableState);
  // This loop skips MouseMove: 2.0 s pressed and 0.6 s released, so a round takes 2.6 s.
  if (phase == eState::MouseDown) {
    Trigger(c, eHandAction::BeginDrag);
    eng::rx::Timer(kPressHold).Subscribe([this](eng::Unit) { SetPhase(eState::MouseUp); }, m_DisposableState);
  } else {
    Trigger(c, eHandAction::EndDrag);
    eng::rx::Timer(kPhase).Subscribe([this](eng::Unit) { SetPhase(eState::MouseDown); }, m_DisposableState);
  }
}

bool CTutorialPress::CheckAction(eAction action, eng::GameObject* obj) {
  return action == eAction::Press && Same(obj, m_DragObject);
}

// ---- Turning a piece --------------------------------------------------------------------------------

void CTutorialRotateBlock::Enter() {
  const CSV::CSVTutorial* row = Row(m_TutorialController);
  auto* pieces = CControllerContainer::Peek<CTunnelController>();
  // The piece is whichever one is selected on entry; the row holds only vectors, first the hand's
  // direction and then up to two target angles.
  block = pieces ? pieces->SelectedTunnel.Value() : nullptr;
  m_blockObject = block ? block->gameObject() : nullptr;
  dir = CTutorialObjects::VectorOf(row ? row->ObjectNames : std::vector<std::string>{}, 0);
  m_targetAngle.clear();
  for (size_t i = 1; i <= 2; ++i) {
    const eng::Vec3 v = CTutorialObjects::VectorOf(row ? row->ObjectNames : std::vector<std::string>{}, i);
    // A vector of length zero is treated as no target and left out, so the list holds none, one or
    // two angles.
    if (glm::length(v) > 0.0f) m_targetAngle.push_back(v);
  }
  if (!row || row->ObjectNames.size() != 3)
    eng::LogWarning(eng::Str("Tutorial: the piece-turning row ", row ? row->id : 0,
                             " needs three vectors: the hand's direction and two target angles"));
  eng::LogInfo(
      eng::Str("Need Rotate ", m_blockObject.get() ? m_blockObject->name() : std::string("no piece")));
  if (pieces)
    pieces->OnRotatedTunnel().Subscribe([this](CTunnelEntity* const& piece) { OnRotated(piece); },
                                        m_Disposable);
  BeginLoop();
}

// Judges the piece named by the event each time one is turned. For a target of (0, 90, 0), angles
// of (0, 90.00002, 0) match, while (0, 180, 0) is 90 away and the step goes on. The return keeps
// two equal targets from finishing the step twice.
void CTutorialRotateBlock::OnRotated(CTunnelEntity* piece) {
  if (!piece || !piece->transform()) return;
  const eng::Vec3 angles = piece->transform()->localEulerAngles();
  for (const eng::Vec3& target : m_targetAngle) {
    eng::LogInfo(eng::Str("(", angles.x, ", ", angles.y, ", ", angles.z, ") (", target.x, ", ", target.y,
                          ", ", target.z, ")"));
    if (glm::length(angles - target) < kAngleTolerance) {
      if (m_TutorialController) m_TutorialController->FinishStep();
      return;
    }
  }
}

void CTutorialRotateBlock::EnterPhase(eState phase) {
  CTutorialController* c = m_TutorialController;
  switch (phase) {
    case eState::MouseDown: {
      eng::ui::RectTransform* hand = HandOf(c);
      auto p = CanvasPoint(m_blockObject.get());
      if (!hand || !p) break;  // without a piece the loop rests here
      const eng::Vec3 left(30.0f, 0.0f, 0.0f);
      hand->SetLocalPosition(*p - left);
      // Both ends are shifted 30 units along x. With the piece at (200, 50, 0) and dir (1, 0, 0),
      // the hand slides from (170, 50, 0) to (270, 50, 0). The end point is fixed here for the
      // whole slide.
      toPos = *p + dir * 100.0f - left;
      eng::rx::Timer(kPhase).Subscribe([this](eng::Unit) { SetPhase(eState::MouseMove); }, m_DisposableState);
      break;
    }
    case eState::MouseMove:
      eng::rx::EveryUpdate().Subscribe(
          [this, c](const long&) {
            eng::ui::RectTransform* hand = HandOf(c);
            if (!hand) return;
            const bool arrived = glm::length(hand->localPosition() - toPos) < kArrived;
            hand->SetLocalPosition(
                MoveTowards(hand->localPosition(), toPos, kSlideSpeed * eng::Time::deltaTime()));
            if (arrived) SetPhase(eState::MouseUp);
          },
          m_DisposableState);
      break;
    case eState::MouseUp:
      eng::rx::Timer(kPhase).Subscribe([this](eng::Unit) { SetPhase(eState::MouseDown); }, m_DisposableState);
      break;
  }
}

// Permits every turn, because a piece may need several before it reaches a target angle; OnRotated
// decides when the step is done.
bool CTutorialRotateBlock::CheckAction(eAction action, eng::GameObject*) {
  return action == eAction::RotateBlock;
}

// ---- Turning the board with one finger --------------------------------------------------------------

namespace {
// Shared by both board-turning steps: any stage rotation reported by the camera controller
// finishes the step, so which gesture may cause it is decided in CheckAction.
void SubscribeRotatedStage(CTutorialController* c, eng::DisposableGroup& g) {
  if (auto* camera = CControllerContainer::Peek<CCameraController>())
    camera->OnRotatedStage().Subscribe(
        [c](eng::Unit) {
          if (c) c->FinishStep();
        },
        g);
}
}  // namespace

void CTutorialRotateStageOneFinger::Enter() {
  const CSV::CSVTutorial* row = Row(m_TutorialController);
  const std::vector<std::string> none;
  // Both vectors are used as local positions of the hand, so they are canvas coordinates and not
  // places on the board.
  fromPos = CTutorialObjects::VectorOf(row ? row->ObjectNames : none, 0);
  toPos = CTutorialObjects::VectorOf(row ? row->ObjectNames : none, 1);
  eng::LogInfo("Need Rotate Stage One Finger");
  SubscribeRotatedStage(m_TutorialController, m_Disposable);
  BeginLoop();
}

void CTutorialRotateStageOneFinger::EnterPhase(eState phase) {
  CTutorialController* c = m_TutorialController;
  switch (phase) {
    case eState::MouseDown:
      if (eng::ui::RectTransform* hand = HandOf(c)) hand->SetLocalPosition(fromPos);
      eng::rx::Timer(kPhase).Subscribe([this](eng::Unit) { SetPhase(eState::MouseMove); }, m_DisposableState);
      break;
    case eState::MouseMove:
      eng::rx::EveryUpdate().Subscribe(
          [this, c](const long&) {
            eng::ui::RectTransform* hand = HandOf(c);
            if (!hand) return;
            // At 500 units a second, a slide from (-200, 0, 0) to (200, 0, 0) takes about 0.8 s.
            const bool arrived = glm::length(hand->localPosition() - toPos) < kArrived;
            hand->SetLocalPosition(
                MoveTowards(hand->localPosition(), toPos, kSlideSpeed * eng::Time::deltaTime()));
            if (arrived) SetPhase(eState::MouseUp);
          },
          m_DisposableState);
      break;
    case eState::MouseUp:
      eng::rx::Timer(kPhase).Subscribe([this](eng::Unit) { SetPhase(eState::MouseDown); }, m_DisposableState);
      break;
  }
}

bool CTutorialRotateStageOneFinger::CheckAction(eAction action, eng::GameObject*) {
  return action == eAction::RotateStageOnefinger;
}

// ---- Turning the board with two fingers -------------------------------------------------------------

void CTutorialRotateStageTwoFinger::Enter() {
  CTutorialController* c = m_TutorialController;
  // Read on every Enter, as it decides the second hand's visibility, the extra zoom subscription
  // and the gestures CheckAction permits.
  m_MouseOnly = !eng::Input::touchSupported();
  eng::LogInfo(m_MouseOnly ? "Need Rotate Stage Two Finger (no touch screen: the mouse's turn or zoom)"
                           : "Need Rotate Stage Two Finger");
  SubscribeRotatedStage(c, m_Disposable);
  if (m_MouseOnly)
    if (auto* input = CControllerContainer::Peek<CInputController>())
      input->OnPinchZoom().Subscribe(
          [c](const float&) {
            if (c) c->FinishStep();
          },
          m_Disposable);
  eng::ui::RectTransform* hand = HandOf(c);
  eng::Transform* parent = hand ? hand->parent() : nullptr;
  // Remembered before the hand moves under the temporary root, since Exit needs it to put the hand
  // back.
  m_lastParent = parent;
  if (hand && parent) {
    // The root is the centre of the circle. The hand sits 100 units above it and the clone 100
    // below, so turning the root carries both round on opposite sides.
    eng::GameObject* root = eng::GameObject::Create("Root", parent);
    root->UseTransform<eng::ui::RectTransform>();
    root->transform()->SetLocalPosition(eng::Vec3(0.0f));
    root->transform()->SetLocalScale(eng::Vec3(1.0f));
    root->transform()->SetLocalRotation(eng::math::Identity());
    m_root = root;
    eng::GameObject* clone = eng::Instantiate(*hand->gameObject(), root->transform(), false);
    clone->transform()->SetLocalPosition(eng::Vec3(0.0f, -100.0f, 0.0f));
    // A mouse turns the board with one pointer: one hand circling shows it.
    clone->SetActive(!m_MouseOnly);
    m_handClone = clone;
    hand->SetParent(root->transform(), false);
    hand->SetLocalPosition(eng::Vec3(0.0f, 100.0f, 0.0f));
  }
  BeginLoop();
}

// Sets world rotation, which cancels the turn inherited from the root: with the root at 30 degrees
// the hands have moved along the circle but still point straight up.
void CTutorialRotateStageTwoFinger::ResetHandsUpright() {
  if (eng::ui::RectTransform* hand = HandOf(m_TutorialController)) hand->SetRotation(eng::math::Identity());
  if (eng::GameObject* clone = m_handClone.get()) clone->transform()->SetRotation(eng::math::Identity());
}

void CTutorialRotateStageTwoFinger::EnterPhase(eState phase) {
  switch (phase) {
    case eState::MouseDown:
      // Starts every round from the same pose; otherwise each round would add its turn to the last
      // one.
      if (eng::GameObject* root = m_root.get()) root->transform()->SetLocalRotation(eng::math::Identity());
      ResetHandsUpright();
      eng::rx::Timer(kPhase).Subscribe([this](eng::Unit) { SetPhase(eState::MouseMove); }, m_DisposableState);
      break;
    case eState::MouseMove:
      eng::rx::EveryUpdate().Subscribe(
          [this](const long&) {
            // 90 degrees a second until the one-second timer below fires gives about a quarter
            // turn per round. SetPhase then clears both subscriptions together.
            if (eng::GameObject* root = m_root.get())
              root->transform()->Rotate(eng::math::kForward, 90.0f * eng::Time::deltaTime(),
                                        eng::Space::Self);
            ResetHandsUpright();
          },
          m_DisposableState);
      eng::rx::Timer(1.0f).Subscribe([this](eng::Unit) { SetPhase(eState::MouseUp); }, m_DisposableState);
      break;
    case eState::MouseUp:
      eng::rx::Timer(kPhase).Subscribe([this](eng::Unit) { SetPhase(eState::MouseDown); }, m_DisposableState);
      break;
  }
}

// The order matters: the loop stops first, then the hand returns to its old parent, and only then
// is the root destroyed, because a hand still under it would be destroyed too.
void CTutorialRotateStageTwoFinger::Exit() {
  m_DisposableState.Clear();
  eng::ui::RectTransform* hand = HandOf(m_TutorialController);
  if (hand && m_lastParent.get()) {
    hand->SetParent(m_lastParent.get(), false);
    hand->SetRotation(eng::math::Identity());
  }
  if (eng::GameObject* clone = m_handClone.get()) eng::Destroy(clone);
  if (eng::GameObject* root = m_root.get()) eng::Destroy(root);
  m_handClone = nullptr;
  m_root = nullptr;
  CTutorialAnimatedState::Exit();
}

bool CTutorialRotateStageTwoFinger::CheckAction(eAction action, eng::GameObject*) {
  if (action == eAction::RotateStageTwofinger) return true;
  // Without a touch screen there is no twist: the mouse's own turn of the board stands in for it.
  return m_MouseOnly && action == eAction::RotateStageOnefinger;
}

}  // namespace mossgrove
