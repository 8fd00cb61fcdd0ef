#pragma once
// BaseObject is a loadable object: a plain class owning one scene object made from an object template.
// It holds the template path, where and how the object is to be placed when it is made, an optional
// completion callback, and the completion steps every board and home entity relies on: construct, set
// placement and callback, LoadObject, then use the scene object only once the completion has run.
// The owner (a controller) destroys it with DestroyObject and then deletes it; a completion arriving
// after the object was destroyed or deleted does nothing.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/content/Asset.h"

namespace mossgrove {

enum class eObjectType { None = 0, Scene = 1 };
enum class eObjectDestroyType { Memory = 0, Normal = 1, UnloadAll = 2 };

using LoadedCallback = std::function<void(eng::GameObject* sceneObject, const std::vector<std::any>& args)>;

class BaseObject {
 public:
  explicit BaseObject(std::string path);
  virtual ~BaseObject();
  BaseObject(const BaseObject&) = delete;
  BaseObject& operator=(const BaseObject&) = delete;

  virtual void LoadObjectCompleted(const std::string& interim, AssetPtr asset);
  virtual void LoadObject() {}
  virtual void DestroyObject(eObjectDestroyType type);
  /// Shows or hides the scene object if it exists; always remembered for when it is made.
  virtual void SetActive(bool b);
  /// Position += delta; only once loaded.
  virtual void ChangePos(eng::Vec3 delta);
  virtual void Refresh() {}

  eng::GameObject* gameObject() const { return m_gameObject.get(); }
  eng::Transform* transform() const { return m_transform.get(); }
  const std::string& Path() const { return m_path; }
  const std::string& Name() const { return m_sName; }
  void SetName(std::string name);
  int Layer() const { return m_nLayer; }
  void SetLayer(int layer) { m_nLayer = layer; }
  void SetArgs(std::vector<std::any> args) { m_args = std::move(args); }
  const std::vector<std::any>& Args() const { return m_args; }
  eObjectType ObjectType() const { return m_ObjectType; }
  void SetObjectType(eObjectType t) { m_ObjectType = t; }
  void SetCallBack(LoadedCallback cb) { m_pCallback = std::move(cb); }
  eng::Vec3 BornPosition() const { return m_BornPosition; }
  void SetBornPosition(eng::Vec3 p);
  eng::Quat BornRotation() const { return m_BornRotation; }
  void SetBornRotation(eng::Quat q);
  /// The scene object's world position; only valid once loaded.
  eng::Vec3 Position() const;
  void SetPosition(eng::Vec3 p);
  /// False without a scene object, else whether it is active in the hierarchy.
  bool m_bActive() const;
  bool IsDeleted() const { return m_bDeleted; }
  /// Clears the scene object reference and the arguments, empties path and name.
  void Release();

 protected:
  void SetGameObject(eng::GameObject* go) { m_gameObject = go; }
  /// Placement, name, layer and callback once the scene object exists (or the callback with false).
  void InitObject();
  /// A completion callback that outlives nothing: it does nothing once this object is gone.
  std::function<void(const std::string&, AssetPtr)> GuardedCompletion();

  eng::ObjectRef<eng::GameObject> m_gameObject;
  eng::Vec3 m_BornPosition{0.0f};
  eng::Quat m_BornRotation{1, 0, 0, 0};
  int m_nLayer = 0;
  std::vector<std::any> m_args;
  std::string m_path;
  std::string m_sName;
  eObjectType m_ObjectType = eObjectType::None;
  bool m_bDeleted = false;
  eng::ObjectRef<eng::Transform> m_transform;
  LoadedCallback m_pCallback;
  bool m_bShow = true;

 private:
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace mossgrove
