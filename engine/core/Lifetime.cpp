/*
 * Copies object trees and carries out deferred and immediate destruction. Instantiate first builds
 * a complete detached copy, then attaches it, and only attaching can make its behaviours live.
 * Destroy merely queues a reference; DestroyQueue::Flush later passes what is due to
 * DestroyImmediate, which runs the hooks before the memory is freed.
 */
#include "engine/core/Lifetime.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace eng {
namespace {
// Holds a reference instead of a pointer, because the object may be freed by other means before
// its time comes. The due time is in game seconds.
struct PendingDestroy {
  ObjectRef<Object> object;
  double due;
};
std::vector<PendingDestroy>& Queue() {
  static std::vector<PendingDestroy> q;
  return q;
}

}  // namespace

// Walks a tree calling the behaviours' destroy hooks; declared a friend of GameObject and Behaviour.
class Instantiator {
 public:
  // The mark is set before any hook runs, so IsLive already reads false and a nested
  // DestroyImmediate on the same object returns at once. Parents are handled before their
  // children.
  static void MarkAndCallHooks(GameObject& go) {
    go.m_destroying = true;
    for (size_t i = 0; i < go.m_components.size(); ++i)
      if (auto* b = dynamic_cast<Behaviour*>(go.m_components[i].get())) b->CallDestroy();
    for (size_t i = 0; i < go.m_children.size(); ++i) MarkAndCallHooks(*go.m_children[i]);
  }

  // Copies one node and recurses, adding an original-to-copy pair for the object and each copied
  // component. Components whose Clone returns null are left out, so component indices in the copy
  // can differ from the original's. Links are set directly and no hooks are notified here.
  static std::unique_ptr<GameObject> Copy(const GameObject& src, CloneMap& map) {
    auto dst = GameObject::CreateDetached(src.m_name);
    dst->m_tag = src.m_tag;
    dst->m_layer = src.m_layer;
    dst->m_activeSelf = src.m_activeSelf;
    map.m_pairs.emplace_back(const_cast<GameObject*>(&src), dst.get());
    // The transform keeps its concrete type (a RectTransform stays one).
    std::unique_ptr<Component> t = src.m_transform->Clone();
    auto* tt = static_cast<Transform*>(t.get());
    tt->m_gameObject = dst.get();
    dst->m_transform = tt;
    map.m_pairs.emplace_back(src.m_transform, tt);
    // This frees the default Transform that CreateDetached made; m_transform already points at the
    // clone.
    dst->m_components[0] = std::move(t);
    for (size_t i = 1; i < src.m_components.size(); ++i) {
      std::unique_ptr<Component> c = src.m_components[i]->Clone();
      if (!c) continue;
      c->m_gameObject = dst.get();
      map.m_pairs.emplace_back(src.m_components[i].get(), c.get());
      dst->m_components.push_back(std::move(c));
    }
    for (auto& ch : src.m_children) {
      auto copy = Copy(*ch, map);
      copy->m_parent = dst.get();
      dst->m_children.push_back(std::move(copy));
    }
    return dst;
  }

  // Works in two passes: AfterClone runs only once every node is copied, so a component can map a
  // reference to a later sibling. The sort must come first because Map does a binary search.
  static std::unique_ptr<GameObject> CopyTree(const GameObject& original) {
    CloneMap map;
    auto copy = Copy(original, map);
    std::sort(map.m_pairs.begin(), map.m_pairs.end());
    copy->ForEachInTree([&](GameObject& g) {
      for (size_t i = 0; i < g.m_components.size(); ++i) g.m_components[i]->AfterClone(map);
    });
    return copy;
  }

  static GameObject* Attach(std::unique_ptr<GameObject> copy, Transform* parent) {
    GameObject* go = copy.get();
    if (parent) {
      go->m_parent = parent->gameObject();
      parent->gameObject()->m_children.push_back(std::move(copy));
      go->transform()->Invalidate();
      if (go->IsLive()) go->NotifyLiveChange(true);
    } else {
      World::ActiveScene().AddRoot(std::move(copy));
    }
    return go;
  }
};

// Pairing the key with null makes the search land at the first entry for that original. A null
// argument matches no entry and comes back as null.
Object* CloneMap::Map(Object* original) const {
  auto it = std::lower_bound(m_pairs.begin(), m_pairs.end(),
                             std::make_pair(original, static_cast<Object*>(nullptr)));
  if (it != m_pairs.end() && it->first == original) return it->second;
  return original;
}

void Destroy(Object* object, float delaySeconds) {
  if (!object || object->IsDestroyRequested()) return;
  // Only an undelayed request sets the flag, so repeats of it are ignored. A delayed one can still
  // be queued again or overtaken by an immediate request. With a delay of 2 at time 10 the entry
  // falls due at 12.
  if (delaySeconds <= 0) object->m_destroyRequested = true;
  Queue().push_back({ObjectRef<Object>(object), Time::time() + std::max(0.0f, delaySeconds)});
}

void DestroyImmediate(Object* object) {
  if (!object) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    if (go->m_destroying) return;
    // Hooks run while the object is still attached, so OnDestroy can reach its parent and scene.
    Instantiator::MarkAndCallHooks(*go);
    std::unique_ptr<GameObject> owned = go->Detach();
    if (!owned) {
      LogWarning(Str("DestroyImmediate: ", go->name(), " is in no scene; its owner frees it"));
    }
    return;  // `owned` frees the tree here
  }
  auto* c = dynamic_cast<Component*>(object);
  if (!c || !c->gameObject()) return;
  GameObject* go = c->gameObject();
  if (c == go->transform()) {
    LogWarning(Str("Destroy: the Transform of ", go->name(), " cannot be removed; destroy the object"));
    return;
  }
  if (auto* b = dynamic_cast<Behaviour*>(c)) b->CallDestroy();
  auto& list = go->m_components;
  // The search starts after the destroy hook, which may itself have changed the component list.
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == c) {
      std::unique_ptr<Component> owned = std::move(*it);
      list.erase(it);
      return;
    }
  }
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
  auto copy = Instantiator::CopyTree(original);
  Vec3 wp = original.transform()->position();
  Quat wr = original.transform()->rotation();
  GameObject* go = Instantiator::Attach(std::move(copy), parent);
  // Without this step the copy keeps the original's local values, now relative to the new parent.
  if (parent && worldPositionStays) go->transform()->SetPositionAndRotation(wp, wr);
  return go;
}

GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
  auto copy = Instantiator::CopyTree(original);
  // The placement is set once before attaching, so hooks run by Attach do not see the template's
  // own. There it counts as local to the parent; the call after Attach makes it the world
  // placement.
  copy->transform()->SetLocalPosition(position);
  copy->transform()->SetLocalRotation(rotation);
  GameObject* go = Instantiator::Attach(std::move(copy), parent);
  go->transform()->SetPositionAndRotation(position, rotation);
  return go;
}

std::unique_ptr<GameObject> InstantiateDetached(const GameObject& original) {
  return Instantiator::CopyTree(original);
}

int DestroyQueue::Flush(double now) {
  int destroyed = 0;
  auto& q = Queue();
  // OnDestroy may ask for more destroys; they are served in the same flush, within a bound.
  for (int round = 0; round < 16; ++round) {
    // Due entries are moved to a separate list before anything is destroyed, because hooks may
    // call Destroy and grow the queue.
    std::vector<ObjectRef<Object>> due;
    for (size_t i = 0; i < q.size();) {
      if (q[i].due <= now + 1e-6) {
        due.push_back(q[i].object);
        // Removal swaps in the last entry, so i stays put and that entry is checked next. Queue
        // order is not kept.
        q[i] = q.back();
        q.pop_back();
      } else {
        ++i;
      }
    }
    if (due.empty()) break;
    for (auto& ref : due) {
      // An entry whose object is already gone is skipped and not counted.
      if (Object* o = ref.get()) {
        DestroyImmediate(o);
        ++destroyed;
      }
    }
  }
  World::FlushReplacedScenes();
  return destroyed;
}

size_t DestroyQueue::Pending() {
  return Queue().size();
}

}  // namespace eng
