/*
 * Turns touches and the mouse into pointer samples and those into enter, exit, press, drag and
 * click calls on behaviours. ProcessInput builds the samples with SamplesFrom and passes them to
 * Process, which keeps one state per pointer id between frames, ray casts each accepted sample and
 * runs EnterExit, Press, Drag or Release by phase. Targets are found by walking up from the hit
 * object to the nearest taker. Handlers may destroy or disable objects, so targets are held as
 * references and read again between calls.
 */
#include "engine/ui/EventSystem.h"

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiRaycaster.h"

namespace eng::ui {
namespace {
// The newest living system. When it is destroyed, the role falls back to the most recently created
// one left in Alive().
EventSystem* g_current = nullptr;
std::vector<EventSystem*>& Alive() {
  static std::vector<EventSystem*> v;
  return v;
}

using Hook = void (Behaviour::*)(const PointerEventData&);

// The behaviours of `go` that take events of interface I, live and enabled, copied first so a handler may
// add or remove components while it runs.
template <class I>
std::vector<ObjectRef<Behaviour>> TakersOn(GameObject* go) {
  std::vector<ObjectRef<Behaviour>> out;
  if (!go) return out;
  for (auto& c : go->components()) {
    // Two casts are needed: the first finds the behaviour, the second asks the same object whether
    // it also inherits the interface I.
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (b && b->isActiveAndEnabled() && dynamic_cast<I*>(b)) out.emplace_back(b);
  }
  return out;
}

/// The hit object or its nearest ancestor with a taker of I.
template <class I>
GameObject* FindTaker(GameObject* go) {
  for (GameObject* g = go; g; g = g->parentObject())
    if (!TakersOn<I>(g).empty()) return g;
  return nullptr;
}

/// Calls the hook on every taker of I on exactly this object. Returns whether there was one.
template <class I>
bool Send(GameObject* go, Hook hook, const PointerEventData& d) {
  bool any = false;
  for (auto& ref : TakersOn<I>(go)) {
    // The reference is read only now, as an earlier taker's handler may have destroyed this
    // behaviour after the list was made.
    Behaviour* b = ref.get();
    if (!b || !b->isActiveAndEnabled()) continue;  // an earlier taker switched it off
    (b->*hook)(d);
    any = true;
  }
  return any;
}

// A null `of` gives false, so EnterExit walks to the root when the pointer has no new target.
bool IsAncestorOrSelf(const GameObject* a, const GameObject* of) {
  for (const GameObject* g = of; g; g = g->parentObject())
    if (g == a) return true;
  return false;
}
}  // namespace

EventSystem::EventSystem() {
  Alive().push_back(this);
  g_current = this;
}

EventSystem::~EventSystem() {
  // The query captured `this`, so it must be withdrawn before the object goes, or Input would call
  // into a destroyed system.
  if (m_attachedToInput) Input::SetPointerOverUiQuery(nullptr);
  auto& alive = Alive();
  std::erase(alive, this);
  if (g_current == this) g_current = alive.empty() ? nullptr : alive.back();
}

EventSystem* EventSystem::current() {
  return g_current;
}

void EventSystem::AttachToInput() {
  Input::SetPointerOverUiQuery([this](int id) { return IsPointerOverGameObject(id); });
  m_attachedToInput = true;
}

void EventSystem::ProcessInput() {
  // The pending flag is a member passed by reference, because a release may have to wait for the
  // next frame's call.
  Process(SamplesFrom(Input::frame(), Input::mousePresent(), m_mouseReleasePending));
}

std::vector<PointerSample> EventSystem::SamplesFrom(const InputFrame& f, bool withMouse,
                                                    bool& releasePending) {
  std::vector<PointerSample> out;
  out.reserve(f.touches.size() + 1);
  for (const Touch& t : f.touches) {
    PointerSample s;
    s.id = t.fingerId;
    s.position = t.position;
    switch (t.phase) {
      case TouchPhase::Began:
        s.phase = PointerPhase::Began;
        break;
      case TouchPhase::Moved:
        s.phase = PointerPhase::Moved;
        break;
      case TouchPhase::Stationary:
        s.phase = PointerPhase::Stationary;
        break;
      case TouchPhase::Ended:
        s.phase = PointerPhase::Ended;
        break;
      case TouchPhase::Canceled:
        s.phase = PointerPhase::Canceled;
        break;
    }
    out.push_back(s);
  }
  if (withMouse) {
    const MouseState& m = f.mouse;
    PointerSample s;
    s.id = PointerEventData::kMouseId;
    s.position = m.position;
    // A sample carries one phase, so a press and release within one frame are split. With pressed
    // and released set and held clear, this frame yields Began and sets releasePending; the next
    // yields Ended even if no button flag is set. A new press is tested first and replaces a
    // pending release, and Process then ends the old press without a click.
    if (m.pressed[0]) {
      s.phase = PointerPhase::Began;
      releasePending = m.released[0] && !m.held[0];
    } else if (releasePending || m.released[0]) {
      s.phase = PointerPhase::Ended;
      releasePending = false;
    } else if (m.held[0]) {
      s.phase = m.delta != Vec2(0.0f) ? PointerPhase::Moved : PointerPhase::Stationary;
    } else {
      s.phase = PointerPhase::Hover;
    }
    out.push_back(s);
  }
  return out;
}

const PointerEventData* EventSystem::GetPointer(int id) const {
  auto it = m_pointers.find(id);
  return it == m_pointers.end() ? nullptr : &it->second.data;
}

bool EventSystem::IsPointerOverGameObject(int id) const {
  auto it = m_pointers.find(id);
  // Answers from the ray cast of the last Process call. A lifted finger keeps its entry until the
  // following call, so it can still be asked about in the frame of its lift.
  return it != m_pointers.end() && it->second.data.pointerCurrentRaycast.isValid();
}

void EventSystem::Process(const std::vector<PointerSample>& pointers) {
  // Fingers lifted last frame are gone now, unless the same id lands again.
  for (auto it = m_pointers.begin(); it != m_pointers.end();) {
    it->second.seen = false;
    it = it->second.lifted ? m_pointers.erase(it) : std::next(it);
  }
  for (const PointerSample& s : pointers) {
    auto [it, fresh] = m_pointers.try_emplace(s.id);
    PointerState& st = it->second;
    if (st.seen) continue;  // the same id twice in one frame: the first one counts
    st.seen = true;
    PointerEventData& d = st.data;
    // Starting a new pointer at its own position makes its first delta zero instead of a jump from
    // the origin.
    if (fresh) {
      d.pointerId = s.id;
      d.position = s.position;
    }
    d.delta = s.position - d.position;
    d.position = s.position;
    d.pointerCurrentRaycast = UiRaycaster::Raycast(s.position);
    GameObject* over = d.pointerCurrentRaycast.gameObject.get();

    switch (s.phase) {
      case PointerPhase::Began:
        if (st.pressed) Release(d, false);  // a press we never saw end
        // Hover is updated before the press, so a handler gets its enter call ahead of the down
        // call.
        EnterExit(d, over);
        st.pressed = true;
        Press(d);
        break;
      case PointerPhase::Moved:
      case PointerPhase::Stationary:
        EnterExit(d, over);
        if (st.pressed) Drag(d);
        break;
      case PointerPhase::Ended:
      // A cancelled pointer takes the same path as a lifted one, with the up and end-drag calls,
      // but Release is told to allow no click.
      case PointerPhase::Canceled:
        EnterExit(d, over);
        if (st.pressed) {
          Drag(d);  // the last movement before the lift still counts
          Release(d, s.phase == PointerPhase::Ended);
        }
        st.pressed = false;
        // A finger leaves with its lift: its hover ends. The mouse stays where it is.
        if (s.id != PointerEventData::kMouseId) {
          EnterExit(d, nullptr);
          st.lifted = true;
        }
        break;
      case PointerPhase::Hover:
        if (st.pressed) {
          Release(d, false);
          st.pressed = false;
        }
        EnterExit(d, over);
        break;
    }
  }
  // A pointer that vanished without a lift is cancelled.
  for (auto it = m_pointers.begin(); it != m_pointers.end();) {
    PointerState& st = it->second;
    if (st.seen || st.lifted) {
      ++it;
      continue;
    }
    // The release comes before the exit calls, and the entry is erased last because both work on
    // its data.
    if (st.pressed) Release(st.data, false);
    EnterExit(st.data, nullptr);
    it = m_pointers.erase(it);
  }
}

void EventSystem::Press(PointerEventData& d) {
  d.eligibleForClick = true;
  d.delta = Vec2(0.0f);
  d.dragging = false;
  // Reset for each press, since an initialize handler further down may turn the threshold off for
  // this press only.
  d.useDragThreshold = true;
  d.pressPosition = d.position;
  d.pointerPressRaycast = d.pointerCurrentRaycast;
  GameObject* hit = d.pointerCurrentRaycast.gameObject.get();

  // A down taker anywhere up the chain wins over a click taker, even a nearer one. Release clicks
  // only if this object is also the nearest click taker, so a down taker inside a clickable parent
  // keeps that parent from being clicked.
  GameObject* press = FindTaker<IPointerDownHandler>(hit);
  if (!press) press = FindTaker<IPointerClickHandler>(hit);
  const double now = Time::unscaledTime();
  // Counts repeated presses on one taker: three, each soon enough after the last, give 1, 2, 3. A
  // press that finds no taker stores null and so breaks the series. Unscaled time keeps the
  // interval independent of the game's time scale.
  const bool again = press && press == m_lastPressTaker.get() && now - m_lastPressTime < kDoubleClickSeconds;
  d.clickCount = again ? m_lastClickCount + 1 : 1;
  d.clickTime = now;
  m_lastPressTaker = press;
  m_lastPressTime = now;
  m_lastClickCount = d.clickCount;
  d.pointerPress = press;
  d.rawPointerPress = hit;
  d.pointerDrag = FindTaker<IDragHandler>(hit);
  if (!d.pointerDrag) d.pointerDrag = FindTaker<IBeginDragHandler>(hit);

  if (press) Send<IPointerDownHandler>(press, &Behaviour::OnPointerDown, d);
  // Read through the reference after the down call, whose handler may have destroyed the drag
  // target.
  if (GameObject* drag = d.pointerDrag.get()) {
    for (auto& ref : TakersOn<IInitializePotentialDragHandler>(drag)) {
      Behaviour* b = ref.get();
      if (!b || !b->isActiveAndEnabled()) continue;  // an earlier taker switched it off
      dynamic_cast<IInitializePotentialDragHandler*>(b)->OnInitializePotentialDrag(d);
    }
  }
}

void EventSystem::Drag(PointerEventData& d) {
  GameObject* drag = d.pointerDrag.get();
  if (!drag || !d.IsPointerMoving()) return;
  if (!d.dragging) {
    const Vec2 moved = d.position - d.pressPosition;
    // Compares squared lengths to avoid a root. With a threshold of 10, a move of (6, 7) gives 85
    // < 100 and waits, while (6, 8) gives 100 and starts the drag. The distance is measured from
    // the press position, so slow movement adds up over frames.
    if (d.useDragThreshold && glm::dot(moved, moved) < m_dragThreshold * m_dragThreshold) return;
    Send<IBeginDragHandler>(drag, &Behaviour::OnBeginDrag, d);
    d.dragging = true;
    // The drag went to something other than what took the press: that press is over, with no click.
    if (GameObject* press = d.pointerPress.get(); press != drag) {
      if (press) Send<IPointerUpHandler>(press, &Behaviour::OnPointerUp, d);
      d.eligibleForClick = false;
      d.pointerPress = nullptr;
      d.rawPointerPress = nullptr;
    }
  }
  // Runs in the same call as the begin, so the movement that crossed the threshold also reaches
  // OnDrag. The target is read again in case the begin handler destroyed it.
  if (GameObject* still = d.pointerDrag.get()) Send<IDragHandler>(still, &Behaviour::OnDrag, d);
}

// Calls go out in the order up, click, end drag, and the press fields are cleared last so handlers
// can still read them. The caller resets the `pressed` flag of the pointer's state.
void EventSystem::Release(PointerEventData& d, bool allowClick) {
  if (GameObject* up = d.pointerPress.get()) Send<IPointerUpHandler>(up, &Behaviour::OnPointerUp, d);
  GameObject* press = d.pointerPress.get();  // read again: an up handler may have ended it
  // Looked up from what lies under the pointer now: sliding off the button loses the click, while
  // moving from its label to its background keeps it.
  GameObject* clickTaker = FindTaker<IPointerClickHandler>(d.pointerCurrentRaycast.gameObject.get());
  if (allowClick && press && press == clickTaker && d.eligibleForClick) {
    Send<IPointerClickHandler>(press, &Behaviour::OnPointerClick, d);
  }
  // Only a drag that passed the threshold gets an end call, which pairs it with the earlier begin.
  if (GameObject* drag = d.pointerDrag.get(); drag && d.dragging)
    Send<IEndDragHandler>(drag, &Behaviour::OnEndDrag, d);
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  d.pointerDrag = nullptr;
  d.dragging = false;
}

// Objects holding both the old and new target get neither call. Moving from a label in button A to
// button B in the same panel exits the label, then A, and enters B; the panel hears nothing.
void EventSystem::EnterExit(PointerEventData& d, GameObject* target) {
  GameObject* old = d.pointerEnter.get();
  if (old == target) return;
  // Exits from the old object up to (not including) the first object that also holds the new one.
  for (GameObject* g = old; g && !IsAncestorOrSelf(g, target); g = g->parentObject()) {
    for (auto& ref : TakersOn<IPointerExitHandler>(g))
      if (Behaviour* b = ref.get()) dynamic_cast<IPointerExitHandler*>(b)->OnPointerExit(d);
  }
  // Switched between the two loops, so exit handlers still see the old object in pointerEnter and
  // enter handlers see the new one.
  d.pointerEnter = target;
  for (GameObject* g = target; g && !IsAncestorOrSelf(g, old); g = g->parentObject()) {
    for (auto& ref : TakersOn<IPointerEnterHandler>(g))
      if (Behaviour* b = ref.get()) dynamic_cast<IPointerEnterHandler*>(b)->OnPointerEnter(d);
  }
}

}  // namespace eng::ui
