#pragma once
// CEffectEntity is one named one-shot visual effect ("resources/prefab/effect/<name>.x") with its pool of
// copies: the loaded object stays hidden as the template; PlayEffect shows a waiting copy (or makes one)
// at a place and StopEffect hides it again for reuse. Owned by CEffectController for the game scene.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/content/BaseObject.h"

namespace mossgrove {

class CEffectEntity : public BaseObject {
 public:
  static constexpr const char* PATH = "resources/prefab/effect/{0}.x";

  explicit CEffectEntity(const std::string& effectName);
  ~CEffectEntity() override;

  static std::string PathFor(const std::string& effectName);

  void LoadObject() override;
  void LoadObjectCompleted(const std::string& interim, AssetPtr asset) override;
  void DestroyObject(eObjectDestroyType type) override;

  /// A copy shown at `position` (world): the first waiting one, else a new copy of the template. Null
  /// while the template has not loaded.
  eng::GameObject* PlayEffect(eng::Vec3 position);
  /// Hides the copy and keeps it for reuse.
  void StopEffect(eng::GameObject* effect);

  bool IsLoaded() const { return gameObject() != nullptr; }
  size_t ActiveCount() const { return m_Active.size(); }
  size_t WaitingCount() const { return m_Waiting.size(); }

 private:
  std::vector<eng::ObjectRef<eng::GameObject>> m_Active;
  std::vector<eng::ObjectRef<eng::GameObject>> m_Waiting;
};

}  // namespace mossgrove
