#pragma once
// A Scene owns a list of root objects. World keeps the current scene and the persistent scene (objects
// kept across scene loads); a replaced scene's objects are destroyed at the end of the frame.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace eng {

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return m_name; }
  size_t rootCount() const { return m_roots.size(); }
  GameObject* root(size_t i) const { return i < m_roots.size() ? m_roots[i].get() : nullptr; }
  /// Moves a detached tree in as a new root (it becomes live if active).
  GameObject* AddRoot(std::unique_ptr<GameObject> object);
  /// First object with this name, depth first, inactive ones included.
  GameObject* FindByName(std::string_view name) const;
  /// Follows a slash path from a root ("Canvas/Panel/(Button)OK"); a leading slash is allowed.
  GameObject* FindByPath(std::string_view path) const;
  /// First active object with this tag.
  GameObject* FindWithTag(std::string_view tag) const;
  /// Destroys every root now (used at application end and by tests).
  void Clear();
  /// True once the scene was replaced: its objects are no longer live and wait for the flush.
  bool unloading() const { return m_unloading; }

 private:
  friend class GameObject;
  friend class World;
  friend class Transform;
  std::string m_name;
  bool m_unloading = false;
  std::vector<std::unique_ptr<GameObject>> m_roots;
};

class World {
 public:
  /// The scene new objects go to. There is always one (an empty "Untitled" scene at first).
  static Scene& ActiveScene();
  /// Objects kept across scene loads.
  static Scene& PersistentScene();
  /// Makes `scene` current. The previous scene's objects get OnDisable now and are destroyed at the next
  /// flush of the destroy queue, so nothing is freed while the frame is walking them.
  static Scene& ReplaceScene(std::unique_ptr<Scene> scene);
  /// Moves a root object (or the root of the given object) into the persistent scene.
  static void DontDestroyOnLoad(GameObject* object);
  /// A name finds the first such object in the active scene, then the persistent one; a path with "/"
  /// is followed from the roots. Inactive objects are included.
  static GameObject* Find(std::string_view nameOrPath);
  /// The first active object with the tag ("MainCamera"), active scene first.
  static GameObject* FindWithTag(std::string_view tag);
  /// Destroys every scene's objects now; the application's normal end.
  static void Shutdown();
  /// Frees replaced scenes whose objects have been destroyed (called by the destroy queue's flush).
  static void FlushReplacedScenes();
};

}  // namespace eng
