/*
 * Turns a loaded TemplateModel into a detached tree of GameObjects. Build sets up empty caches in
 * Shared, then BuildNode walks down from each root, creating an object, giving it its components
 * and adopting its children. Meshes, materials and pictures are made when first needed and shared
 * by the nodes of that one build; a second Build makes its own. The hooks supply what the model
 * only names: textures by path, text labels and further components.
 */
#include "engine/prefab/TemplateBuilder.h"

#include <set>

#include "engine/camera/Camera.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/KinematicBody.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"

namespace eng {
namespace {

// The state of one Build. Each cache vector runs parallel to the model's list of the same kind,
// and a null slot means not built yet. BuildMesh fills the three mesh vectors together, so a
// non-null entry in meshes vouches for the other two. The model and hooks are held by reference
// and must outlive it.
struct Shared {
  const TemplateModel& model;
  const TemplateHooks& hooks;
  std::string label;
  std::vector<std::shared_ptr<Mesh>> meshes;
  std::vector<std::vector<std::shared_ptr<Material>>> meshMaterials;
  std::vector<std::shared_ptr<CollisionMesh>> collisionMeshes;
  std::vector<std::shared_ptr<Material>> materials;
  std::vector<std::shared_ptr<Texture>> images;
  std::set<std::string> unknownLayers;
};

// An index outside the list, such as -1, gives null, which the caller takes as no picture.
// Materials naming the same image share one texture.
std::shared_ptr<Texture> ImageTexture(Shared& s, int index) {
  if (index < 0 || static_cast<size_t>(index) >= s.model.images.size()) return nullptr;
  auto& slot = s.images[static_cast<size_t>(index)];
  if (!slot) {
    const Image& img = s.model.images[static_cast<size_t>(index)];
    slot = std::make_shared<Texture>(img.width, img.height, img.rgba);
    slot->SetReleasePixelsAfterUpload(true);  // a model's picture is only drawn
  }
  return slot;
}

// An index outside the list gives a new default material each time, which is not cached; a valid
// one is built once and shared, so changing it later changes every mesh part that uses it.
std::shared_ptr<Material> MaterialAt(Shared& s, int index) {
  if (index < 0 || static_cast<size_t>(index) >= s.model.materials.size())
    return std::make_shared<Material>();
  auto& slot = s.materials[static_cast<size_t>(index)];
  if (slot) return slot;
  const TemplateMaterial& tm = s.model.materials[static_cast<size_t>(index)];
  auto m = std::make_shared<Material>(tm.extras.shader);
  m->SetName(tm.name);
  m->SetColor("_Color", tm.baseColor);
  // Black emission is not written, so the material keeps whatever it has for that property.
  if (tm.emissive != Vec3(0.0f))
    m->SetColor("_EmissionColor", Color{tm.emissive.x, tm.emissive.y, tm.emissive.z, 1});
  // Applied after the base and emissive colours, so an extra entry named "_Color" is set last.
  for (auto& [k, v] : tm.extras.colors) m->SetColor(k, v);
  for (auto& [k, v] : tm.extras.floats) m->SetFloat(k, v);
  for (auto& k : tm.extras.keywords) m->EnableKeyword(k);
  // A negative queue means none was given, and the material keeps its own.
  if (tm.extras.renderQueue >= 0) m->SetRenderQueue(tm.extras.renderQueue);
  if (auto t = ImageTexture(s, tm.baseColorImage)) m->SetMainTexture(t);
  for (auto& [prop, path] : tm.extras.textures) {
    // With no hook or no texture the material is still built, only without this property. As the
    // material is cached, the warning comes once per build.
    std::shared_ptr<Texture> t = s.hooks.textureByPath ? s.hooks.textureByPath(path) : nullptr;
    if (t) {
      m->SetTexture(prop, t);
    } else {
      LogWarning(Str("template ", s.label, ": material ", tm.name, " names texture ", path,
                     ", which is not loaded"));
    }
  }
  slot = m;
  return m;
}

// Joins all primitives into one vertex and index list, with one submesh and one material for each,
// in the same order. Indices are shifted by the vertices already present: after a first primitive
// of 4 vertices and 6 indices, the second has base 4, so its index 2 becomes 6 and its submesh
// starts at index 6.
void BuildMesh(Shared& s, int index) {
  const TemplateMesh& tm = s.model.meshes[static_cast<size_t>(index)];
  auto mesh = std::make_shared<Mesh>();
  mesh->SetName(tm.name);
  std::vector<Vec3> pos, nrm;
  std::vector<Vec2> uv;
  std::vector<Color32> col;
  std::vector<uint32_t> idx;
  std::vector<SubMesh> subs;
  // Found out before joining, because an attribute must cover every vertex or be left out. If only
  // the second primitive has uvs, the first still needs filler.
  bool anyNormals = false, anyUvs = false, anyColors = false;
  for (auto& p : tm.primitives) {
    anyNormals |= !p.normals.empty();
    anyUvs |= !p.uvs.empty();
    anyColors |= !p.colors.empty();
  }
  std::vector<std::shared_ptr<Material>> mats;
  for (auto& p : tm.primitives) {
    uint32_t base = static_cast<uint32_t>(pos.size());
    pos.insert(pos.end(), p.positions.begin(), p.positions.end());
    if (anyNormals) {
      // pos already holds this primitive, so resizing to its length adds one upward normal for
      // each new vertex and keeps the lists in step. The uvs and colours below work the same way.
      if (p.normals.empty())
        nrm.resize(pos.size(), Vec3(0, 1, 0));
      else
        nrm.insert(nrm.end(), p.normals.begin(), p.normals.end());
    }
    if (anyUvs) {
      if (p.uvs.empty())
        uv.resize(pos.size(), Vec2(0));
      else
        uv.insert(uv.end(), p.uvs.begin(), p.uvs.end());
    }
    if (anyColors) {
      if (p.colors.empty()) {
        col.resize(pos.size(), Color32{});
      } else {
        for (auto& c : p.colors) col.push_back(Color32::From(Color{c.x, c.y, c.z, c.w}));
      }
    }
    SubMesh sm;
    sm.firstIndex = static_cast<uint32_t>(idx.size());
    for (uint32_t i : p.indices) idx.push_back(base + i);
    sm.indexCount = static_cast<uint32_t>(idx.size()) - sm.firstIndex;
    subs.push_back(sm);
    mats.push_back(MaterialAt(s, p.material));
  }
  auto collision = std::make_shared<CollisionMesh>();
  // Copied here, before pos and idx are moved into the drawn mesh and left without their contents.
  collision->vertices = pos;
  collision->indices = idx;
  mesh->SetPositions(std::move(pos));
  if (anyNormals) mesh->SetNormals(std::move(nrm));
  if (anyUvs) mesh->SetUvs(std::move(uv));
  if (anyColors) mesh->SetColors(std::move(col));
  mesh->SetIndices(std::move(idx));
  mesh->SetSubMeshes(std::move(subs));
  // Comes after the positions and indices are set, since the normals are worked out from the
  // triangles.
  if (!anyNormals) mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  s.meshes[static_cast<size_t>(index)] = mesh;
  s.meshMaterials[static_cast<size_t>(index)] = std::move(mats);
  s.collisionMeshes[static_cast<size_t>(index)] = collision;
}

CameraClearFlags ClearFlagsOf(const std::string& f) {
  if (f == "depth") return CameraClearFlags::Depth;
  if (f == "nothing") return CameraClearFlags::Nothing;
  return CameraClearFlags::SolidColor;  // "color"; a skybox is drawn as its colour
}

// The hooks run last, so they find this node's mesh, colliders, body and camera in place. Its
// children are not built yet and it has no parent at that point. A mesh index of 0 or more must
// lie inside model.meshes.
void AddComponents(Shared& s, GameObject& go, const TemplateNode& node) {
  if (node.mesh >= 0) {
    size_t mi = static_cast<size_t>(node.mesh);
    if (!s.meshes[mi]) BuildMesh(s, node.mesh);
    go.AddComponent<MeshFilter>(s.meshes[mi]);
    go.AddComponent<MeshRenderer>()->SetSharedMaterials(s.meshMaterials[mi]);
  }
  for (const ColliderInfo& c : node.extras.colliders) {
    Collider* col = nullptr;
    switch (c.shape) {
      case ColliderType::Box: {
        auto* b = go.AddComponent<BoxCollider>();
        b->SetSize(c.size);
        col = b;
        break;
      }
      case ColliderType::Sphere: {
        auto* sp = go.AddComponent<SphereCollider>();
        sp->SetRadius(c.radius);
        col = sp;
        break;
      }
      case ColliderType::Capsule: {
        auto* cap = go.AddComponent<CapsuleCollider>();
        cap->SetRadius(c.radius);
        cap->SetHeight(c.height);
        cap->SetDirection(c.direction);
        col = cap;
        break;
      }
      case ColliderType::Mesh: {
        if (node.mesh < 0) {
          LogWarning(Str("template ", s.label, ": node ", node.name, " has a mesh collider but no mesh"));
          // Leaves only the switch: col stays null, the shared settings below are skipped and the
          // next collider is handled.
          break;
        }
        size_t mi = static_cast<size_t>(node.mesh);
        if (!s.meshes[mi]) BuildMesh(s, node.mesh);
        auto* mc = go.AddComponent<MeshCollider>();
        mc->SetSharedMesh(s.collisionMeshes[mi]);
        mc->SetConvex(c.convex);
        col = mc;
        break;
      }
    }
    if (col) {
      col->SetCenter(c.center);
      col->SetTrigger(c.isTrigger);
    }
  }
  if (node.extras.kinematic) go.AddComponent<KinematicBody>()->SetKinematic(true);
  if (node.extras.camera) {
    const CameraInfo& ci = *node.extras.camera;
    auto* cam = go.AddComponent<Camera>();
    cam->SetOrthographic(ci.orthographic);
    cam->SetFieldOfView(ci.fieldOfView);
    cam->SetOrthographicSize(ci.orthographicSize);
    cam->SetNearClipPlane(ci.nearClip);
    cam->SetFarClipPlane(ci.farClip);
    cam->SetDepth(ci.depth);
    cam->SetClearFlags(ClearFlagsOf(ci.clearFlags));
    cam->SetBackgroundColor(ci.background);
    // An empty list leaves the camera's own mask. Otherwise each known layer sets its bit, so
    // layers 0 and 5 give 1 + 32 = 33; unknown names add nothing.
    if (!ci.cullingMask.empty()) {
      uint32_t mask = 0;
      for (auto& n : ci.cullingMask) {
        int l = Layers::NameToLayer(n);
        if (l >= 0) mask |= 1u << l;
      }
      cam->SetCullingMask(mask);
    }
  }
  if (node.extras.text && s.hooks.textLabel) s.hooks.textLabel(go, *node.extras.text);
  for (auto& comp : node.extras.components)
    if (s.hooks.component) s.hooks.component(go, comp);
}

// Builds the node and then, depth first, everything below it, keeping the order of the children.
// The links must not form a loop, or this would never return; a node listed under two parents is
// built twice.
std::unique_ptr<GameObject> BuildNode(Shared& s, int index) {
  const TemplateNode& node = s.model.nodes[static_cast<size_t>(index)];
  auto go = GameObject::CreateDetached(node.name);
  go->transform()->SetLocalPosition(node.position);
  go->transform()->SetLocalRotation(node.rotation);
  go->transform()->SetLocalScale(node.scale);
  int layer = Layers::NameToLayer(node.extras.layer);
  if (layer < 0) {
    // insert reports true only for a new name, so a layer used by many nodes is warned about once
    // per build.
    if (s.unknownLayers.insert(node.extras.layer).second)
      LogWarning(Str("template ", s.label, ": unknown layer \"", node.extras.layer, "\"; using Default"));
    layer = 0;
  }
  go->SetLayer(layer);
  go->SetTag(node.extras.tag);
  go->SetActive(node.extras.active);
  AddComponents(s, *go, node);
  for (int child : node.children) go->AdoptChild(BuildNode(s, child));
  return go;
}

}  // namespace

std::unique_ptr<GameObject> TemplateBuilder::Build(const TemplateModel& model, const std::string& name,
                                                   const TemplateHooks& hooks) {
  Shared s{model, hooks, name, {}, {}, {}, {}, {}, {}};
  // Sized before any node is built, because the builders index straight into these vectors.
  s.meshes.resize(model.meshes.size());
  s.meshMaterials.resize(model.meshes.size());
  s.collisionMeshes.resize(model.meshes.size());
  s.materials.resize(model.materials.size());
  s.images.resize(model.images.size());
  // A single root is returned as it is, under its own name, and the name passed in only labels the
  // log lines. With several roots, or none, an object of that name is made to hold them.
  if (model.roots.size() == 1) return BuildNode(s, model.roots[0]);
  auto root = GameObject::CreateDetached(name);
  for (int r : model.roots) root->AdoptChild(BuildNode(s, r));
  return root;
}

}  // namespace eng
