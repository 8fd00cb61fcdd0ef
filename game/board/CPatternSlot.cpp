/*
 * Builds a small model of the course's board from spheres and rods inside a menu slot and
 * recolours it to show one found route. The constructor builds the shapes once from the loaded
 * node table and leaves the model hidden. SetPattern then shows or hides it, repaints the shapes,
 * enlarges the start node and puts an apple on the last one. The apple's picture arrives through a
 * callback that may run after the slot is disposed, so it checks a shared token first.
 */
#include "game/board/CPatternSlot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasMeshGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/content/CTextureDynamic.h"
#include "game/data/CSVNodesOfStage.h"
#include "game/data/CSVStage.h"
#include "game/data/LayerName.h"

namespace mossgrove {
namespace {

int UiLayer() {
  return eng::Layers::NameToLayer(LayerName::UI);
}

void Paint(eng::MeshRenderer* r, const eng::Color& c) {
  // Null is accepted so that the result of a failed lookup can be passed straight in.
  if (r) r->material()->SetColor(c);
}

}  // namespace

float CPatternSlot::StageScale(uint32_t stageID) {
  static constexpr float kScale[] = {0.0f, 1500.0f, 2200.0f, 1800.0f, 1500.0f, 1500.0f, 1000.0f};
  // The stage id is the index: stage 2 gives 2200. Id 0 and ids from 7 up give 0, and FitToSlot
  // cannot raise that because it takes the smaller of two scales.
  return stageID < std::size(kScale) ? kScale[stageID] : 0.0f;
}

eng::Vec3 CPatternSlot::Rotate(uint32_t stageID) {
  // The first stage's boards lie flat on the table (all nodes at one height), so they are seen from
  // straight above, the board's back at the top; from the front they would be a single line.
  if (stageID <= 1) return eng::Vec3(-90.0f, 0.0f, 0.0f);
  if (stageID == 2) return eng::Vec3(-30.0f, 60.0f, 0.0f);
  if (stageID <= 6) return eng::Vec3(-18.0f, -34.0f, 14.0f);
  return eng::Vec3(0.0f);
}

CPatternSlot::CPatternSlot(eng::GameObject* root, uint32_t stageID) : m_Root(root), m_StageID(stageID) {
  // Without a rectangle both maps stay empty, and SetPattern then finds nothing to paint.
  if (!root) {
    eng::LogError("CPatternSlot: no slot rectangle to build the route picture on");
    return;
  }
  // 1. and 2.
  eng::GameObject* scale = eng::GameObject::Create("ObjectScale", root->transform());
  scale->SetLayer(UiLayer());
  scale->transform()->SetLocalScale(eng::Vec3(StageScale(stageID)));
  scale->transform()->SetLocalPosition(kMiniaturePosition);
  scale->transform()->SetLocalEulerAngles(Rotate(stageID));
  // The menu's canvas draws the miniature in its own order, inside the slot's rectangle.
  scale->AddComponent<eng::ui::CanvasMeshGroup>();
  m_ObjectScale = scale;
  eng::GameObject* object = eng::GameObject::Create("Pattern", scale->transform());
  object->SetLayer(UiLayer());
  m_Object = object;
  // One sphere and one rod mesh for the slot's shapes: a unit-diameter ball, and a rod two units long so
  // its scale of 0.025 spans the 0.05 between neighbouring nodes.
  m_SphereMesh = eng::Primitives::Sphere(0.5f, 16, 10);
  m_RodMesh = eng::Primitives::Cylinder(0.5f, 2.0f, 12);
  // 3.
  m_MtrlLine = std::make_shared<eng::Material>("Unlit/Color");
  m_MtrlLine->SetName("PatternLine");
  m_MtrlLine->SetColor(m_DefaultColor);

  // 4.
  auto table = CSV::CSVNodesOfStage::dataMap();
  if (!table || table->empty()) {
    eng::LogError("CPatternSlot: the course has no node table loaded; the route picture is empty");
  } else {
    eng::Vec3 sum(0.0f);
    size_t count = 0;
    std::map<uint32_t, eng::Vec3> made;
    for (const auto& record : *table) {
      eng::MeshRenderer* sphere = MakeShape(("Node_" + std::to_string(record->id)).c_str(), m_SphereMesh);
      sphere->transform()->SetLocalPosition(record->vPosition);
      sphere->transform()->SetLocalScale(eng::Vec3(kNodeScale));
      m_DictNodes[record->id] = sphere;
      made[record->id] = record->vPosition;
      for (uint32_t otherId : record->ConnectedNodes) {
        auto other = made.find(otherId);
        // `made` holds only the records read so far. Record 1 listing 2 is skipped because 2 is
        // not there yet; record 2 listing 1 makes the rod, keyed from 2 to 1.
        if (other == made.end() || otherId == record->id) continue;
        const std::string key = LinkKey(record->id, otherId);
        // Stops a second rod when one record lists the same id twice.
        if (m_ListLineRender.count(key)) continue;
        eng::MeshRenderer* rod = MakeShape("Line", m_RodMesh);
        eng::Transform* t = rod->transform();
        t->SetLocalPosition((record->vPosition + other->second) * 0.5f);
        const eng::Vec3 along = record->vPosition - other->second;
        // Two nodes at the same point give no direction to turn to, so the rod keeps its upright
        // position. The distance sets only the direction here; the length comes from kLineScale.
        if (glm::length(along) > 1e-6f) t->SetLocalRotation(eng::math::FromToRotation(eng::math::kUp, along));
        t->SetLocalScale(kLineScale);
        m_ListLineRender[key] = rod;
      }
      sum += record->vPosition;
      ++count;
    }
    // 5.
    object->transform()->SetLocalPosition(-sum / static_cast<float>(count));
    // The shift just above puts the mean of the nodes at the origin of ObjectScale, so changing
    // the scale does not move the centre of the model.
    FitToSlot(*table);
  }
  // Stays hidden until SetPattern is given a route.
  scale->SetActive(false);
}

void CPatternSlot::FitToSlot(const DataMap<CSV::CSVNodesOfStage>& table) {
  // A board wider than the stage's scale allows for would be cut by the slot's edges: it is made smaller
  // until its widest extent takes kFill of the slot.
  auto* rect = dynamic_cast<eng::ui::RectTransform*>(m_Root->transform());
  // A root without a rectangle has no size to fit into, so the stage's scale stays as set.
  if (!rect) return;
  // The limits start reversed so that the first record replaces both.
  eng::Vec3 lo(1e9f), hi(-1e9f);
  for (const auto& record : table) {
    lo = glm::min(lo, record->vPosition);
    hi = glm::max(hi, record->vPosition);
  }
  const eng::Vec3 span = hi - lo;
  // The extent is measured along the board's own axes, before the turn from Rotate.
  const float widest = std::max({span.x, span.y, span.z});
  const eng::Vec2 size = rect->size();
  const float room = std::min(size.x, size.y) * kFill;
  // A single node has no extent and would cause a division by zero; a rectangle without size would
  // shrink the model to nothing. Both keep the stage's scale.
  if (widest <= 0.0f || room <= 0.0f) return;
  // With 400 of room and an extent of 0.4 the limit is 1000, which replaces stage 2's 2200. With
  // an extent of 0.1 the limit is 4000 and 2200 stays.
  const float scale = std::min(StageScale(m_StageID), room / widest);
  m_ObjectScale->transform()->SetLocalScale(eng::Vec3(scale));
}

CPatternSlot::~CPatternSlot() {
  Dispose();
}

eng::MeshRenderer* CPatternSlot::MakeShape(const char* name, const std::shared_ptr<eng::Mesh>& mesh) {
  // Needs m_Object, the mesh and m_MtrlLine, so the constructor creates those before it makes the
  // first shape.
  eng::GameObject* go = eng::GameObject::Create(name, m_Object->transform());
  go->SetLayer(UiLayer());
  go->AddComponent<eng::MeshFilter>(mesh);
  auto* r = go->AddComponent<eng::MeshRenderer>();
  r->SetSharedMaterial(m_MtrlLine);
  r->SetReceiveShadows(false);
  r->SetShadowCastingMode(eng::ShadowCastingMode::Off);
  r->SetDrawnByCanvas(true);
  return r;
}

void CPatternSlot::SetPattern(const Pattern* p) {
  // The route is copied, so the slot does not depend on the caller's list after this call.
  if (p)
    m_Pattern = *p;
  else
    m_Pattern.reset();
  // 1.
  if (eng::GameObject* scale = m_ObjectScale.get()) scale->SetActive(p != nullptr);
  if (!p) return;
  // 2.
  for (auto& [id, ref] : m_DictNodes) {
    // All shapes return to the plain look first; otherwise the previous route's colour and its
    // enlarged start node would remain.
    if (eng::MeshRenderer* r = ref.get()) {
      Paint(r, m_DefaultColor);
      r->transform()->SetLocalScale(eng::Vec3(kNodeScale));
    }
  }
  for (auto& [key, ref] : m_ListLineRender) Paint(ref.get(), m_DefaultColor);
  const std::vector<uint32_t>& path = p->Path;
  auto node = [this](uint32_t id) -> eng::MeshRenderer* {
    auto it = m_DictNodes.find(id);
    return it == m_DictNodes.end() ? nullptr : it->second.get();
  };
  auto rod = [this](uint32_t a, uint32_t b) -> eng::MeshRenderer* {
    auto it = m_ListLineRender.find(LinkKey(a, b));
    return it == m_ListLineRender.end() ? nullptr : it->second.get();
  };
  // 3. A link is listed at one of its two nodes, so its rod is found under either order.
  for (size_t i = 1; i < path.size(); ++i) {
    // Each step paints its link and its far node. For the path 4, 7, 9 the loop paints nodes 7 and
    // 9 and leaves node 4 to the start step below; a path of one node skips the loop.
    const uint32_t a = path[i - 1], b = path[i];
    Paint(node(b), m_PathColor);
    eng::MeshRenderer* r = rod(b, a);
    // When the two nodes have no rod under either key, Paint receives null and the step shows only
    // its node.
    Paint(r ? r : rod(a, b), m_PathColor);
  }
  if (path.empty()) {
    // Takes away the apple left by an earlier route.
    PutApple(nullptr);
    return;
  }
  // 4.
  if (eng::MeshRenderer* first = node(path.front())) {
    Paint(first, m_PathColor);
    // In a path of one node this sphere also carries the apple, which then takes on the larger
    // scale.
    first->transform()->SetLocalScale(eng::Vec3(kStartScale));
  }
  // 5.
  PutApple(node(path.back()));
}

void CPatternSlot::PutApple(eng::MeshRenderer* sphere) {
  if (eng::GameObject* old = m_Apple.get()) eng::DestroyImmediate(old);
  m_Apple = nullptr;
  if (!sphere) return;
  eng::GameObject* apple = eng::GameObject::Create("Apple", sphere->transform());
  apple->SetLayer(UiLayer());
  eng::Transform* t = apple->transform();
  // The offset is applied in world space, so the tilt and scale of the model do not alter it. The
  // world rotation set below likewise keeps the picture upright on a tilted board.
  t->Translate(kAppleOffset, eng::Space::World);
  t->SetLocalScale(eng::Vec3(kAppleScale));
  t->SetRotation(eng::math::Identity());
  auto* sprite = apple->AddComponent<eng::SpriteRenderer>();
  sprite->SetSortingOrder(2);
  sprite->SetDrawnByCanvas(true);
  m_Apple = apple;
  auto stage = CSV::CSVStage::Get(m_StageID);
  // Without a stage record the apple object stays, but no picture is requested for it.
  if (!stage) return;
  // The load can finish late. `alive` expires once Dispose has replaced the token, and `ref` is
  // empty once this apple has been destroyed for a newer one.
  std::weak_ptr<bool> alive = m_alive;
  eng::ObjectRef<eng::SpriteRenderer> ref(sprite);
  CTextureDynamic::Instance()->LoadTexture(
      stage->AppleFile,
      [alive, ref](std::shared_ptr<eng::Sprite> s) {
        if (alive.expired()) return;
        if (eng::SpriteRenderer* r = ref.get()) r->SetSprite(std::move(s));
      },
      CTextureDynamic::eShownOn::World);
}

void CPatternSlot::Dispose() {
  // Replacing the token drops the old one, so callbacks requested before this point do nothing.
  m_alive = std::make_shared<bool>(true);
  // Only the references are dropped here. The shapes are children of the slot's rectangle and go
  // when it is destroyed.
  m_DictNodes.clear();
  m_ListLineRender.clear();
  m_MtrlLine.reset();
  m_Pattern.reset();
}

}  // namespace mossgrove
