/*
 * Holds trees of objects by their roots, and one process-wide state with an active scene, a
 * persistent scene and the replaced scenes still to be freed. World's lookups try the active scene
 * first, then the persistent one. Replacing a scene tells its live roots that they stop being live
 * and sets it aside; FlushReplacedScenes has to run later to destroy its objects.
 * DontDestroyOnLoad moves a whole tree to the persistent scene, which ReplaceScene leaves alone.
 */
#include "engine/core/Scene.h"

#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"

namespace eng {

Scene::Scene(std::string name) : m_name(std::move(name)) {}
Scene::~Scene() {
  Clear();
}

GameObject* Scene::AddRoot(std::unique_ptr<GameObject> object) {
  if (!object) return nullptr;
  GameObject* go = object.get();
  go->m_parent = nullptr;
  go->m_scene = this;
  m_roots.push_back(std::move(object));
  go->transform()->Invalidate();
  if (go->IsLive()) go->NotifyLiveChange(true);
  return go;
}

namespace {
// Depth first, parent before children, so a deep match under an early child wins over a shallow
// one under a later child.
GameObject* FindIn(GameObject& go, std::string_view name) {
  if (go.name() == name) return &go;
  for (auto& ch : go.children())
    if (GameObject* f = FindIn(*ch, name)) return f;
  return nullptr;
}
// Unlike FindIn, this passes over an inactive object together with its whole subtree.
GameObject* FindTagIn(GameObject& go, std::string_view tag) {
  if (!go.activeSelf()) return nullptr;
  if (go.CompareTag(tag)) return &go;
  for (auto& ch : go.children())
    if (GameObject* f = FindTagIn(*ch, tag)) return f;
  return nullptr;
}
}  // namespace

GameObject* Scene::FindByName(std::string_view name) const {
  for (auto& r : m_roots)
    if (GameObject* f = FindIn(*r, name)) return f;
  return nullptr;
}

// "/Level/Door/Handle" looks for a root named Level and gives "Door/Handle" to its transform. A
// root of that name without the rest is passed over, so a second Level can still match.
GameObject* Scene::FindByPath(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& r : m_roots) {
    if (r->name() != first) continue;
    if (slash == std::string_view::npos) return r.get();
    if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
  }
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (auto& r : m_roots)
    if (GameObject* f = FindTagIn(*r, tag)) return f;
  return nullptr;
}

void Scene::Clear() {
  while (!m_roots.empty()) {
    GameObject* last = m_roots.back().get();
    DestroyImmediate(last);
    // DestroyImmediate removes the root; guard against a root that refused to go.
    if (!m_roots.empty() && m_roots.back().get() == last) m_roots.pop_back();
  }
}

namespace {
struct WorldState {
  std::unique_ptr<Scene> active = std::make_unique<Scene>("Untitled");
  std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad");
  std::vector<std::unique_ptr<Scene>> replaced;
};
WorldState& State() {
  static WorldState s;
  return s;
}
}  // namespace

Scene& World::ActiveScene() {
  return *State().active;
}
Scene& World::PersistentScene() {
  return *State().persistent;
}

Scene& World::ReplaceScene(std::unique_ptr<Scene> scene) {
  auto& st = State();
  if (!scene) scene = std::make_unique<Scene>("Untitled");
  std::unique_ptr<Scene> old = std::move(st.active);
  // The old scene's objects stop being live now (OnDisable), and are freed at the next flush.
  std::vector<GameObject*> wasLive;
  // Gathered before m_unloading is set, so the notices go to the roots that were live until now.
  for (auto& r : old->m_roots)
    if (r->IsLive()) wasLive.push_back(r.get());
  old->m_unloading = true;
  for (GameObject* r : wasLive) r->NotifyLiveChange(false);
  st.replaced.push_back(std::move(old));
  // Made active before its roots are notified, so code they run already finds it through
  // ActiveScene.
  st.active = std::move(scene);
  for (size_t i = 0; i < st.active->m_roots.size(); ++i)
    if (st.active->m_roots[i]->IsLive()) st.active->m_roots[i]->NotifyLiveChange(true);
  return *st.active;
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* root = object;
  while (root->m_parent) root = root->m_parent;
  auto& st = State();
  if (root->m_scene == st.persistent.get()) return;
  bool wasLive = root->IsLive();
  std::unique_ptr<GameObject> owned = root->Detach();
  if (!owned) {
    LogWarning(Str("DontDestroyOnLoad: ", root->name(), " is in no scene; its owner keeps it"));
    return;
  }
  root->m_scene = st.persistent.get();
  // Not through AddRoot, which notifies any live root: one that was live before the move and still
  // is gets no notice here.
  st.persistent->m_roots.push_back(std::move(owned));
  if (root->IsLive() != wasLive) root->NotifyLiveChange(root->IsLive());
}

// A slash anywhere selects the path search: "Door" is looked for at every depth, "/Door" only
// among the roots.
GameObject* World::Find(std::string_view nameOrPath) {
  auto& st = State();
  bool isPath = nameOrPath.find('/') != std::string_view::npos;
  for (Scene* s : {st.active.get(), st.persistent.get()}) {
    GameObject* f = isPath ? s->FindByPath(nameOrPath) : s->FindByName(nameOrPath);
    if (f) return f;
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) {
  auto& st = State();
  if (GameObject* f = st.active->FindWithTag(tag)) return f;
  return st.persistent->FindWithTag(tag);
}

void World::FlushReplacedScenes() {
  auto& st = State();
  while (!st.replaced.empty()) {
    std::unique_ptr<Scene> s = std::move(st.replaced.front());
    // Taken off the list before it is cleared, so a scene replaced while these objects are
    // destroyed can join the list and goes in this same loop.
    st.replaced.erase(st.replaced.begin());
    s->Clear();
  }
}

void World::Shutdown() {
  auto& st = State();
  FlushReplacedScenes();
  st.active->Clear();
  st.persistent->Clear();
  st.active = std::make_unique<Scene>("Untitled");
}

}  // namespace eng
