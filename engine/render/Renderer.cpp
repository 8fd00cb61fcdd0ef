/*
 * Keeps a registry of renderers, their material slots and their visibility marks. Both
 * constructors register the object; the destructor only raises a flag, and the next AllInto drops
 * the dead entries. Each material slot has a matching ownership flag that decides whether
 * material() must copy before handing out something the caller may change.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace eng {
namespace {
// A function-local static is built on first use, so a renderer constructed during static
// initialisation still finds a list.
std::vector<ObjectRef<Renderer>>& Registry() {
  static std::vector<ObjectRef<Renderer>> list;
  return list;
}
bool g_needsCompaction = false;
}  // namespace

Renderer::Renderer() {
  Registry().emplace_back(this);
}

// The copy shares the materials but owns none, so its first material() call makes a fresh copy.
// Visibility is not carried over: the new renderer starts unseen.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      m_enabled(other.m_enabled),
      m_sortingOrder(other.m_sortingOrder),
      m_shadowCasting(other.m_shadowCasting),
      m_receiveShadows(other.m_receiveShadows),
      m_allowOcclusion(other.m_allowOcclusion),
      m_drawnByCanvas(other.m_drawnByCanvas),
      m_materials(other.m_materials),
      m_ownsMaterial(other.m_materials.size(), false) {
  Registry().emplace_back(this);
}

Renderer::~Renderer() {
  g_needsCompaction = true;
}

std::vector<Renderer*> Renderer::All() {
  std::vector<Renderer*> out;
  AllInto(out);
  return out;
}

void Renderer::AllInto(std::vector<Renderer*>& out) {
  auto& list = Registry();
  if (g_needsCompaction) {
    // One pass clears all renderers destroyed since the last walk, instead of a search through the
    // list for each.
    std::erase_if(list, [](const ObjectRef<Renderer>& r) { return !r; });
    g_needsCompaction = false;
  }
  out.clear();
  out.reserve(list.size());
  for (auto& r : list)
    if (Renderer* p = r.get()) out.push_back(p);
}

bool Renderer::isActiveAndEnabled() const {
  return m_enabled && gameObject() && gameObject()->IsLive();
}

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
  static const std::shared_ptr<Material> none;
  return m_materials.empty() ? none : m_materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (m_materials.empty()) {
    m_materials.push_back(std::move(material));
    m_ownsMaterial.push_back(false);
  } else {
    m_materials[0] = std::move(material);
    // Must be cleared with the swap, or material() would hand out the shared material as if it
    // were this renderer's own.
    m_ownsMaterial[0] = false;
  }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  m_materials = std::move(materials);
  m_ownsMaterial.assign(m_materials.size(), false);
}

// The pointer is borrowed: replacing the slot's material drops this renderer's reference to it.
Material* Renderer::material() {
  if (m_materials.empty()) {
    m_materials.push_back(std::make_shared<Material>());
    m_ownsMaterial.push_back(true);
  }
  if (!m_materials[0]) m_materials[0] = std::make_shared<Material>();
  if (!m_ownsMaterial[0]) {
    m_materials[0] = std::make_shared<Material>(*m_materials[0]);
    m_ownsMaterial[0] = true;
  }
  return m_materials[0].get();
}

std::vector<Material*> Renderer::materials() {
  std::vector<Material*> out;
  for (size_t i = 0; i < m_materials.size(); ++i) {
    if (!m_materials[i])
      m_materials[i] = std::make_shared<Material>();
    else if (!m_ownsMaterial[i])
      m_materials[i] = std::make_shared<Material>(*m_materials[i]);
    m_ownsMaterial[i] = true;
    out.push_back(m_materials[i].get());
  }
  return out;
}

const Material* Renderer::MaterialAt(size_t i) const {
  // Also keeps size() - 1 below from wrapping round. With two materials, slot 5 yields index 1.
  if (m_materials.empty()) return nullptr;
  return m_materials[std::min(i, m_materials.size() - 1)].get();
}

// Reading consumes the mark, so call it once per frame after every camera has marked. A second
// call straight after a +1 would return -1.
int Renderer::TakeVisibilityChange() {
  const bool now = m_seenThisFrame;
  m_seenThisFrame = false;
  if (now == m_visible) return 0;
  m_visible = now;
  return now ? 1 : -1;
}

}  // namespace eng
