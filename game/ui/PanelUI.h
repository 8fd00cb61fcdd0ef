#pragma once
// PanelUI is one loaded screen panel (or one item of a CDynamicComponent): it walks its object tree once
// and wraps every object whose name starts with a type marker ("(Button)", "(Text)", "(Image)",
// "(Slider)", "(Toggle)", "(DynamicComponent)") as a typed element filed under the full name; then it
// loads its configuration and the atlases it names, puts sprites and fonts on their targets and declares
// itself Done (OnLoadAllDone). A show asked for before Done waits for it. Owned by its mediator (or by the
// dynamic component that made it); its completions do nothing once it is destroyed.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "game/content/Asset.h"
#include "game/ui/ElementBaseUI.h"
#include "game/ui/UIConfigHolder.h"

namespace mossgrove {

class BaseMediator;
class TextureManager;

enum class PanelState { None = 0, Initing = 1, Done = 2 };

class PanelUI : public ElementBaseUI {
 public:
  eng::Subject<eng::Unit> OnLoadAllDone;

  PanelUI();
  ~PanelUI() override;

  void Init() override {}
  /// Starts the binding (once).
  void PreloadUI();
  void AddElementBase(const std::string& elementName, eng::GameObject* obj);
  /// The element filed under exactly that name, or null (logged).
  ElementBaseUI* GetElementBase(const std::string& elementName);
  /// The element filed under exactly that name, or null without a word (for asking whether a panel has
  /// an element at all).
  ElementBaseUI* FindElementBase(const std::string& elementName) const;
  /// GetElementBase converted to the expected class; a failed conversion counts as missing.
  template <class T>
  T* GetElement(const std::string& elementName) {
    return dynamic_cast<T*>(GetElementBase(elementName));
  }
  /// Showing before Done only records the wish; otherwise shows/hides and tells the mediator.
  void SetActive(bool value) override;
  void SetMediator(BaseMediator* mediator) { m_pMediator = mediator; }
  BaseMediator* mediator() const { return m_pMediator; }
  void SetLayer(int layer, bool includeChildren);
  int layer() const { return m_iLayer; }
  /// Destroys the panel's object and every element; back to None.
  void Destroy() override;

  PanelState state() const { return m_PanelState; }
  bool pendingShow() const { return m_LoadingAndShow; }
  int atlasCount() const { return m_AtlasCount; }
  const std::vector<UIConfigElement>& config() const { return m_panelConfig; }
  size_t elementCount() const { return m_elementBaseDict.size(); }

 private:
  void FirstInit();
  void ConfigArrived(const AssetPtr& asset);
  void AtlasArrived(const std::string& atlasPath, const AssetPtr& asset);
  void Finish();
  eng::GameObject* Target(const std::string& sName) const;
  static TextureManager* Textures();

  std::map<std::string, std::unique_ptr<ElementBaseUI>> m_elementBaseDict;
  std::vector<UIConfigElement> m_panelConfig;
  std::vector<std::string> m_TextureList;
  PanelState m_PanelState = PanelState::None;
  int m_AtlasCount = 0;
  bool m_LoadingAndShow = false;
  BaseMediator* m_pMediator = nullptr;
  int m_iLayer = 0;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace mossgrove
