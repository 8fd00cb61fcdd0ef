/*
 * Builds a grid of clickable markers joined by lines and turns what is left switched on into table
 * rows. Start calls Create, which clears the old grid and adds nodes in id order, so node n sits
 * at index n - 1 of m_nodes; Marker, Line and the neighbour search rely on that. Update prints the
 * rows on space and lets HandlePointer sort a press into a click, which goes to Toggle, or a drag,
 * which turns the parent object. Toggling changes flags and materials only, so the grid itself
 * stays complete.
 */
#include "game/editor/CreateMap.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/camera/Camera.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/camera/CBaseCameraHandler.h"
#include "game/camera/CCameraController.h"
#include "game/util/Utility.h"

namespace mossgrove {
namespace {

// A pointer that moves this many pixels while held turns the grid instead of clicking.
constexpr float kClickSlop = 8.0f;
// Zoom: the share of the distance to the grid's centre covered per wheel notch (the wheel reads 0.1 a
// notch).
constexpr float kZoomPerWheel = 2.0f;
// Applied to a sphere of radius 0.5, this gives a marker radius of 0.25 authoring units.
constexpr float kMarkerScale = 0.5f;
constexpr float kLineThickness = 0.1f;

std::shared_ptr<eng::Material> Paint(const char* name, std::string_view hex, float alpha) {
  auto m = std::make_shared<eng::Material>("Standard");
  m->SetName(name);
  eng::Color c = Utility::HexToColor(hex);
  c.a = alpha;
  m->SetColor(c);
  m->SetFloat("_Glossiness", 0.2f);
  return m;
}

}  // namespace

void CreateMap::Start() {
  m_NodeID = 1;
  Create(size.width, size.height, size.deep);
}

// A line is stored only in the node that made it, so walking the connections reaches it once.
// References whose object is already gone are skipped.
void CreateMap::Clear() {
  for (NodeData& n : m_nodes) {
    for (ConnectionData& c : n.connections)
      if (eng::GameObject* line = c.go.get()) eng::Destroy(line);
    if (eng::GameObject* marker = n.go.get()) eng::Destroy(marker);
  }
  m_nodes.clear();
}

// The arguments must match size: they drive the loops, but CreateOne works out neighbour ids from
// size.
void CreateMap::Create(int32_t width, int32_t height, int32_t deep) {
  Clear();
  // The four materials are made on the first build and shared by later ones.
  if (!m_markerOn) {
    // Switched-on markers in the first stage's moss over cream lines; switched-off ones fade to warm grey.
    m_markerOn = Paint("MarkerOn", "B4DD43", 1.0f);
    m_markerOff = Paint("MarkerOff", "6B6258", 0.25f);
    m_lineOn = Paint("LineOn", "F99D30", 1.0f);
    m_lineOff = Paint("LineOff", "6B6258", 0.2f);
  }
  m_NodeID = 1;
  // The loop order fixes the ids. In a 3 x 2 x 2 grid the node at w 1, h 1, d 1 gets 1 + 1 + 3 + 6
  // = 11.
  for (int32_t d = 0; d < deep; ++d)
    for (int32_t h = 0; h < height; ++h)
      for (int32_t w = 0; w < width; ++w) {
        CreateOne(m_NodeID, w, h, d);
        ++m_NodeID;
      }
}

void CreateMap::CreateOne(int32_t id, int32_t w, int32_t h, int32_t d) {
  NodeData node;
  node.id = id;
  node.pos = eng::Vec3(float(w * offset), -float(h * offset), float(d * offset));
  eng::GameObject* marker = eng::GameObject::Create(std::to_string(id), transform());
  marker->transform()->SetLocalPosition(node.pos);
  marker->transform()->SetLocalScale(eng::Vec3(kMarkerScale));
  marker->AddComponent<eng::MeshFilter>(eng::Primitives::Sphere(0.5f, 20, 12));
  marker->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(m_markerOn);
  marker->AddComponent<eng::SphereCollider>()->SetRadius(0.5f);
  node.go = marker;
  // The neighbours already made: to the left, above and behind, in that order (one grid step each).
  const int32_t width = size.width, height = size.height;
  // 0 stands for no neighbour at the grid's edge. For node 11 of a 3 x 2 x 2 grid the results are
  // left 10, above 11 - 3 = 8 and behind 11 - 6 = 5.
  const int32_t left = w > 0 ? id - 1 : 0;
  const int32_t above = h > 0 ? id - width : 0;
  const int32_t behind = d > 0 ? id - width * height : 0;
  for (int32_t other : {left, above, behind}) {
    if (other <= 0 || size_t(other) > m_nodes.size()) continue;
    eng::GameObject* to = m_nodes[size_t(other - 1)].go.get();
    if (!to) continue;
    ConnectionData c;
    c.fromObj = marker;
    c.toObj = to;
    c.go = CreateLine(*marker, *to);
    node.connections.push_back(c);
  }
  // Appended last, so the neighbour search above sees only earlier nodes and the index stays id -
  // 1.
  m_nodes.push_back(std::move(node));
}

eng::GameObject* CreateMap::CreateLine(const eng::GameObject& from, const eng::GameObject& to) {
  eng::GameObject* line = eng::GameObject::Create("Line_" + from.name() + "_" + to.name(), transform());
  const eng::Vec3 a = from.transform()->localPosition(), b = to.transform()->localPosition();
  const eng::Vec3 d = b - a;
  const float len = glm::length(d);
  line->transform()->SetLocalPosition((a + b) * 0.5f);
  // The cylinder is one unit tall along up, so it is turned toward the other marker and stretched
  // to the distance by the y scale below. A zero distance has no direction and skips the turn.
  if (len > 0) line->transform()->SetLocalRotation(eng::math::FromToRotation(eng::math::kUp, d / len));
  line->transform()->SetLocalScale(eng::Vec3(kLineThickness, len, kLineThickness));
  line->AddComponent<eng::MeshFilter>(eng::Primitives::Cylinder(0.5f, 1.0f, 12));
  line->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(m_lineOn);
  // The pick box is wider than the line so it can be clicked, but stops short of the markers.
  line->AddComponent<eng::BoxCollider>()->SetSize(eng::Vec3(1.6f, 0.5f, 1.6f));
  return line;
}

// Half of the steps between the first and last node: width 4 with offset 2 gives x = 3 x 2 / 2 =
// 3. A side of 1 gives 0.
eng::Vec3 CreateMap::Centre() const {
  const auto step = float(offset);
  return eng::Vec3(float(std::max(0, size.width - 1)) * step * 0.5f,
                   -float(std::max(0, size.height - 1)) * step * 0.5f,
                   float(std::max(0, size.deep - 1)) * step * 0.5f);
}

std::string CreateMap::Rows() const {
  std::string text;
  for (const NodeData& n : m_nodes) {
    if (!n.on) continue;
    // An empty text here means there are connections to go through. Node 5 of a 3 x 2 x 1 grid
    // with offset 1 writes ID 5, position 1~-1~0 and links 4~2.
    std::string links = n.connections.empty() ? "0" : "";
    if (links.empty())
      for (const ConnectionData& c : n.connections) {
        const eng::GameObject* to = c.toObj.get();
        if (!c.on || !to) continue;
        if (!links.empty()) links += "~";
        links += to->name();
      }
    // Reached with an empty text when all of the node's lines are switched off.
    if (links.empty()) links = "0";
    text += eng::Str(n.id, "\t0\t", int(std::lround(n.pos.x)), "~", int(std::lround(n.pos.y)), "~",
                     int(std::lround(n.pos.z)), "\t", links, "\t0\n");
  }
  return text;
}

std::string CreateMap::PrintData() {
  std::string text = Rows();
  eng::LogInfo(text);
  if (!mapOutFile.empty()) {
    std::ofstream out(mapOutFile, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushed before the test so that a failure while the buffer is written out is noticed too, as
    // well as a failed open.
    out.flush();
    if (!out)
      eng::LogError(eng::Str("the map rows could not be written to ", mapOutFile));
    else
      eng::LogInfo(eng::Str("Map rows written to ", mapOutFile));
  }
  return text;
}

void CreateMap::ShowOn(eng::GameObject* go, bool marker, bool on) {
  if (auto* r = go ? go->GetComponent<eng::MeshRenderer>() : nullptr)
    r->SetSharedMaterial(marker ? (on ? m_markerOn : m_markerOff) : (on ? m_lineOn : m_lineOff));
}

// Markers and lines switch independently: turning a marker off leaves its lines' flags as they
// were.
bool CreateMap::Toggle(const eng::GameObject* go) {
  if (!go) return false;
  for (NodeData& n : m_nodes) {
    if (n.go.get() == go) {
      n.on = !n.on;
      ShowOn(n.go.get(), true, n.on);
      eng::LogInfo(eng::Str("Map editor: node ", n.id, n.on ? " on" : " off"));
      return true;
    }
    for (ConnectionData& c : n.connections)
      if (c.go.get() == go) {
        c.on = !c.on;
        ShowOn(c.go.get(), false, c.on);
        eng::LogInfo(eng::Str("Map editor: ", go->name(), c.on ? " on" : " off"));
        return true;
      }
  }
  return false;
}

eng::GameObject* CreateMap::Marker(int32_t id) const {
  return id >= 1 && size_t(id) <= m_nodes.size() ? m_nodes[size_t(id - 1)].go.get() : nullptr;
}

eng::GameObject* CreateMap::Line(int32_t a, int32_t b) const {
  // The node with the higher id holds the line, so Line(2, 5) searches node 5 for a link to node
  // 2.
  if (a < b) std::swap(a, b);
  const eng::GameObject* to = Marker(b);
  if (a < 1 || size_t(a) > m_nodes.size() || !to) return nullptr;
  for (const ConnectionData& c : m_nodes[size_t(a - 1)].connections)
    if (c.toObj.get() == to) return c.go.get();
  return nullptr;
}

void CreateMap::Update() {
  if (eng::Input::GetKeyDown(eng::KeyCode::Space)) PrintData();
  HandlePointer();
}

// Works on the parent, not on this object, and does nothing without a parent or a main camera.
// m_pressed and m_turning carry one press across frames.
void CreateMap::HandlePointer() {
  eng::Transform* pivot = transform()->parent();
  eng::Camera* cam = eng::Camera::main();
  if (!pivot || !cam) return;
  // The mouse's left button, or the first finger on a touch screen.
  eng::Vec3 p = eng::Input::mousePosition();
  bool down = eng::Input::GetMouseButtonDown(0), held = eng::Input::GetMouseButton(0),
       up = eng::Input::GetMouseButtonUp(0);
  // A touch replaces the mouse state completely, so the two are not mixed within a frame.
  if (eng::Input::touchCount() > 0) {
    const eng::Touch t = eng::Input::GetTouch(0);
    p = eng::Vec3(t.position, 0.0f);
    down = t.phase == eng::TouchPhase::Began;
    up = t.phase == eng::TouchPhase::Ended;
    held = !down && !up;
    if (t.phase == eng::TouchPhase::Canceled) m_pressed = held = false;  // taken away: no click
  }
  if (down) {
    m_pressed = true;
    m_turning = false;
    m_downAt = m_lastAt = p;
  } else if (m_pressed && held) {
    // Once set, this lasts until the release, so dragging back to the starting point does not
    // become a click.
    if (!m_turning && glm::length(p - m_downAt) > kClickSlop) m_turning = true;
    if (m_turning && p != m_lastAt) {
      // The board camera's one-finger turn: tilt about the level line across the view, spin about up, then
      // put the grid's centre back where it was.
      const eng::Vec3 d = (p - m_lastAt) * eng::Time::deltaTime() * CBaseCameraHandler::kOneFingerFactor;
      const eng::Vec3 centre = transform()->TransformPoint(Centre());
      eng::Vec3 v = centre - cam->transform()->position();
      v.y = 0.0f;
      // Looking straight down leaves no level direction; v and across are then zero, the tilt is
      // skipped and only the spin applies.
      if (glm::length(v) > 0) v = glm::normalize(v);
      const eng::Vec3 across = glm::cross(eng::math::kUp, v);
      if (glm::length(across) > 0) pivot->RotateAround(centre, across, d.y * CBaseCameraHandler::kTurnFactor);
      pivot->RotateAround(centre, eng::math::kUp, d.x * -CBaseCameraHandler::kTurnFactor);
    }
    // Updated before the slop is exceeded too, so the first turning step covers one frame's
    // movement and the grid does not jump by the whole slop.
    m_lastAt = p;
  }
  if (m_pressed && up) {
    m_pressed = false;
    if (!m_turning) {
      // The click is tested where the pointer was released, at most kClickSlop pixels from where
      // it went down in the frames checked while held.
      const eng::Ray ray = cam->ScreenPointToRay(p);
      if (auto hit = eng::PhysicsWorld::Raycast(ray.origin, ray.direction)) Toggle(hit->gameObject);
    }
    m_turning = false;
  }
  // The board camera's zoom, on the wheel, kept between its distance limits.
  const float wheel = eng::Input::GetAxis("Mouse ScrollWheel");
  if (wheel != 0.0f) {
    const eng::Vec3 centre = transform()->TransformPoint(Centre());
    const eng::Vec3 toCentre = centre - cam->transform()->position();
    const float dist = glm::length(toCentre);
    if (dist > 0) {
      // With a wheel reading of 0.1 and a distance of 10, the target before clamping is 10 x (1 -
      // 0.2) = 8.
      const float target = std::clamp(dist * (1.0f - wheel * kZoomPerWheel), CCameraController::MIN_DISTANCE,
                                      CCameraController::MAX_DISTANCE);
      // The camera stays still and the grid moves along the line of sight: target - dist = -2
      // brings it 2 units nearer.
      pivot->SetPosition(pivot->position() + (toCentre / dist) * (target - dist));
    }
  }
}

}  // namespace mossgrove
