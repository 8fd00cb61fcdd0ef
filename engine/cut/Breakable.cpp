/*
 * Splits a game object's mesh by a plane into two new objects and retires the source. Cut checks
 * the object, takes the plane into mesh space and slices; only then does it gather materials and
 * motion and build the halves beside the source. A half carries copies of the renderer, of the
 * kinematic body if there is one and of this component, so it can be cut again, plus a box
 * collider and a drift that pushes it away from the plane. Template loading and the tree helper
 * put the component on objects.
 */
#include "engine/cut/Breakable.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/cut/FragmentDrift.h"
#include "engine/cut/MeshSlicer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/KinematicBody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace eng::cut {
namespace {

// "RRGGBB" or "RRGGBBAA".
std::optional<Color> ParseHexColor(const std::string& text) {
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  // Checked first because stoi throws on text that is no number and accepts a leading sign or
  // space.
  if (!std::all_of(text.begin(), text.end(),
                   [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
    return std::nullopt;
  // Two digits make one channel: "FF8000" gives 255/255 = 1, 128/255 = about 0.5 and 0, with alpha
  // 1.
  auto byte = [&](size_t i) { return float(std::stoi(text.substr(i, 2), nullptr, 16)) / 255.0f; };
  return Color{byte(0), byte(2), byte(4), text.size() == 8 ? byte(6) : 1.0f};
}

// The materials of the source's sub-meshes, one per sub-mesh (the renderer's last material repeats, as it
// does when drawing), then the cap's.
std::vector<std::shared_ptr<Material>> HalfMaterials(const Renderer& source, size_t subMeshes,
                                                     std::shared_ptr<Material> cap) {
  const auto& mats = source.sharedMaterials();
  std::vector<std::shared_ptr<Material>> out;
  // Two materials over three sub-meshes give first, second, second. The empty case is tested
  // first, since size() - 1 would wrap around at 0.
  for (size_t i = 0; i < subMeshes; ++i)
    out.push_back(mats.empty() ? nullptr : mats[std::min(i, mats.size() - 1)]);
  out.push_back(std::move(cap));
  return out;
}

// The helper axis must not be nearly parallel to n, or the cross product would be close to zero
// and could not be normalised. For n = (0,1,0) the x axis is used, giving (0,0,-1).
Vec3 Perpendicular(Vec3 n) {
  const Vec3 helper = std::fabs(n.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  return glm::normalize(glm::cross(n, helper));
}

}  // namespace

// A set capMaterial wins, then a recoloured copy of the first material, then the first material
// itself, which may be null. The copy leaves the shared original's colour alone.
std::shared_ptr<Material> Breakable::CapMaterialFor(const std::shared_ptr<Material>& first) {
  if (capMaterial) return capMaterial;
  if (capColor && first) {
    auto m = std::make_shared<Material>(*first);
    m->SetName(first->name() + " (cut)");
    m->SetColor(*capColor);
    capMaterial = m;  // shared with the halves, which copy this component
    return m;
  }
  return first;
}

std::optional<Breakable::Pieces> Breakable::Cut(const SlicePlane& worldPlane,
                                                const std::shared_ptr<Material>& capOverride) {
  GameObject* source = gameObject();
  // An object already cut is inactive and waiting for destruction, so it cannot be cut twice. Each
  // early return here comes before anything is created or changed.
  if (!source || source->IsDestroyRequested() || !source->activeInHierarchy()) return std::nullopt;
  auto* filter = source->GetComponent<MeshFilter>();
  auto* renderer = source->GetComponent<MeshRenderer>();
  if (!filter || !filter->sharedMesh() || !renderer) return std::nullopt;
  Transform* st = source->transform();
  const SlicePlane local = worldPlane.InSpaceOf(st->localToWorldMatrix());
  std::optional<SliceResult> sliced = MeshSlicer::Slice(*filter->sharedMesh(), local);
  if (!sliced) return std::nullopt;
  if (sliced->openChains > 0)
    LogWarning(Str("Breakable \"", source->name(), "\": ", sliced->openChains,
                   " cut line(s) did not close; left open"));

  const Bounds worldBox = renderer->worldBounds();
  // The longest side of the world box scales the push, so large objects part faster than small
  // ones: extents (1, 0.5, 0.5) give 2.
  const float size = std::max({worldBox.extents.x, worldBox.extents.y, worldBox.extents.z}) * 2.0f;
  const auto* drift = source->GetComponent<FragmentDrift>();
  // A piece cut again while it still drifts hands its motion on to both halves.
  const Vec3 inheritedVelocity = drift && drift->moving() ? drift->velocity() : Vec3(0.0f);
  const Vec3 inheritedTurn = drift && drift->moving() ? drift->angularVelocity() : Vec3(0.0f);
  const Collider* sourceCollider = source->GetComponent<Collider>();
  const KinematicBody* sourceBody = source->GetComponent<KinematicBody>();
  const size_t runs = filter->sharedMesh()->subMeshCount();
  // Runs before the halves are made, so a cap material created here is already in this component
  // when it is cloned.
  const auto materials =
      HalfMaterials(*renderer, runs, capOverride ? capOverride : CapMaterialFor(renderer->sharedMaterial()));
  const Vec3 n = worldPlane.normal;
  const Vec3 turnAxis = Perpendicular(n);

  auto makeHalf = [&](const std::shared_ptr<Mesh>& mesh, const char* suffix, float sideSign) {
    GameObject* half = GameObject::Create(source->name() + suffix, st->parent());
    Transform* ht = half->transform();
    ht->SetLocalPosition(st->localPosition());
    ht->SetLocalRotation(st->localRotation());
    ht->SetLocalScale(st->localScale());
    // Under a shared parent both halves go right after the source; the second is inserted ahead of
    // the first, giving source, above, below.
    ht->SetSiblingIndex(st->GetSiblingIndex() + 1);
    half->SetLayer(source->layer());
    half->SetTag(source->tag());
    half->AddComponent<MeshFilter>(mesh);
    // Copying the renderer keeps its other settings; the materials are then replaced, as the list
    // now ends with the cap's.
    auto* r = static_cast<MeshRenderer*>(half->AttachComponent(std::make_unique<MeshRenderer>(*renderer)));
    r->SetSharedMaterials(materials);
    const Bounds& b = mesh->bounds();
    // The floor keeps a paper-thin half from getting a box with no thickness.
    auto* box = half->AddComponent<BoxCollider>(glm::max(b.size(), Vec3(1e-4f)));
    box->SetCenter(b.center);
    if (sourceCollider) box->SetTrigger(sourceCollider->isTrigger());
    if (sourceBody) half->AttachComponent(sourceBody->Clone());
    half->AttachComponent(Clone());
    // The sign sends the halves opposite ways. With spread 0.5, size 2 and settle 0.4 the added
    // speed is 0.4 along the normal, on top of the inherited velocity.
    half->AddComponent<FragmentDrift>()->Launch(inheritedVelocity + n * (sideSign * spread * size * settle),
                                                inheritedTurn + turnAxis * (sideSign * spin * settle), settle,
                                                b.center);
    return half;
  };
  Pieces pieces;
  pieces.below = makeHalf(sliced->below, " (below)", -1.0f);
  pieces.above = makeHalf(sliced->above, " (above)", 1.0f);
  // Off at once, so no later plane in this frame's fixed steps can touch it again; freed at the flush.
  source->SetActive(false);
  Destroy(source);
  return pieces;
}

// The result tells whether the entry was a Breakable, not whether its fields were good: a bad
// value is logged and the field keeps what it had. An existing component is updated instead of
// adding a second.
bool Breakable::AddFromTemplate(GameObject& object, const nlohmann::json& component) {
  if (!component.is_object() || component.value("type", std::string()) != "Breakable") return false;
  auto* b = object.GetComponent<Breakable>();
  if (!b) b = object.AddComponent<Breakable>();
  auto number = [&](const char* key, float& field, float lo, float hi) {
    auto it = component.find(key);
    if (it == component.end()) return;
    // Both limits are allowed values. A spread of 100 is taken; 150 is logged and skipped.
    if (!it->is_number() || it->get<double>() < lo || it->get<double>() > hi) {
      LogWarning(
          Str("Breakable on \"", object.name(), "\": \"", key, "\" must be a number from ", lo, " to ", hi));
      return;
    }
    field = it->get<float>();
  };
  number("spread", b->spread, 0.0f, 100.0f);
  number("spin", b->spin, -3600.0f, 3600.0f);
  number("settle", b->settle, 0.01f, 1000.0f);
  if (auto it = component.find("capColor"); it != component.end()) {
    std::optional<Color> c = it->is_string() ? ParseHexColor(it->get<std::string>()) : std::nullopt;
    if (c)
      b->capColor = c;
    else
      LogWarning(Str("Breakable on \"", object.name(), "\": \"capColor\" must be written RRGGBB"));
  }
  return true;
}

// Objects that already have the component keep their settings and are not counted, so repeating
// the call on an unchanged tree returns 0.
int Breakable::MakeTreeBreakable(GameObject& root) {
  int added = 0;
  root.ForEachInTree([&](GameObject& g) {
    if (g.GetComponent<MeshFilter>() && !g.GetComponent<Breakable>()) {
      g.AddComponent<Breakable>();
      ++added;
    }
  });
  return added;
}

}  // namespace eng::cut
