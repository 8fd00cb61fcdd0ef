#pragma once
// The registry of UI element templates that screens copy by name ("Component_Block_UI",
// "Component_Course_UI"). CDynamicElementManager forwards to the installed implementation;
// CGameDynamicElementManager loads the game's element templates and their configurations.
#include <map>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "game/content/Asset.h"
#include "game/core/Singleton.h"

namespace mossgrove {

class IDynamicElementManager {
 public:
  virtual ~IDynamicElementManager() = default;
  virtual void Init() = 0;
  /// A new copy of the element template `name`; never null (an empty object stands in).
  virtual eng::GameObject* GetPrefabInstance(const std::string& name) = 0;
  virtual void ReleaseResources() = 0;
};

class CDynamicElementManager : public Singleton<CDynamicElementManager> {
 public:
  void SetDynamicElementManager(std::unique_ptr<IDynamicElementManager> impl) { m_impl = std::move(impl); }
  void Init() {
    if (m_impl) m_impl->Init();
  }
  eng::GameObject* GetPrefabInstance(const std::string& name);
  void ReleaseResources() {
    if (m_impl) m_impl->ReleaseResources();
  }

 private:
  std::unique_ptr<IDynamicElementManager> m_impl;
};

class CGameDynamicElementManager : public IDynamicElementManager {
 public:
  void Init() override;
  eng::GameObject* GetPrefabInstance(const std::string& name) override;
  void ReleaseResources() override { dicPrefab.clear(); }

  void LoadComponent(const std::string& name);
  void LoadComponentComplete(const std::string& name, AssetPtr asset);
  bool Has(const std::string& name) const { return dicPrefab.count(name) > 0; }

 private:
  std::map<std::string, AssetPtr> dicPrefab;
};

}  // namespace mossgrove
