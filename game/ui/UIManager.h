#pragma once
// UIManager owns the screens' three canvases ("CanvasUI", "CanvasLayer1", "CanvasLayer2", found by name in
// the main scene), the registry of screens by panel name, and the list of open screens in the order they
// opened, each of which gets its per-frame step. It registers and opens the built-in loading screen at
// Init, so the loading screen is visible from the first frame. One per process, made by the driver
// (reached through Instance()); it never owns the screens themselves, which belong to the scene jobs and
// the window manager.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/BaseMediator.h"
#include "game/util/GameState.h"

namespace mossgrove {

class PanelUI;
class TextureManager;

class UIManager {
 public:
  UIManager();
  ~UIManager();
  UIManager(const UIManager&) = delete;
  UIManager& operator=(const UIManager&) = delete;

  /// The manager made last and still alive, or null.
  static UIManager* Instance() { return s_Instance; }

  /// Finds the canvases, then registers and opens the built-in loading screen. `textures` is the driver's
  /// texture manager, which the screens' panels use from then on (none without a driver).
  void Init(TextureManager* textures = nullptr);
  TextureManager* textures() const { return m_Textures; }
  /// Wraps `obj` in a PanelUI owned by the caller, under the layer's canvas (local placement kept), linked
  /// to the mediator, and registers the mediator under the object's name.
  std::unique_ptr<PanelUI> AddPanel(BaseMediator* baseMediator, eng::GameObject* obj, eMediatorLayer layer);
  /// Registers under PanelName unless that name is taken.
  void AddMediator(BaseMediator* baseMediator);
  void RemoveMediator(const std::string& panelName);
  /// Removes the entry only when it is `mediator`'s (a second screen of the same name never unregisters
  /// the first).
  void RemoveMediator(const std::string& panelName, const BaseMediator* mediator);
  /// The registered screen of that name as T, or null (also before its panel has arrived).
  template <class T>
  T* GetMediator(const std::string& panelName) const {
    auto it = m_BaseMediatorDict.find(panelName);
    return it == m_BaseMediatorDict.end() ? nullptr : dynamic_cast<T*>(it->second);
  }
  void OpenWnd(BaseMediator* bm);
  void CloseWnd(BaseMediator* bm);
  /// Each open screen's Update, first opened first. A screen closed or deleted by an earlier step is not
  /// stepped after it went; one opened during the walk takes its first step in the next frame.
  void Update();
  /// Close() on every registered screen that is open.
  void CloseAllWnd();
  /// Empties the open list and the registry; panels are neither closed nor destroyed.
  void Dispose();
  /// Drops every reference to a mediator that is being deleted.
  void Forget(const BaseMediator* bm);

  eng::ui::RectTransform* Canvan2DRoot() const { return m_CanvasUI.get(); }
  eng::ui::RectTransform* CanvasOf(eMediatorLayer layer) const;
  const std::vector<BaseMediator*>& openList() const { return m_openMediatorList; }
  size_t registeredCount() const { return m_BaseMediatorDict.size(); }

 private:
  TextureManager* m_Textures = nullptr;
  void FindCanvases();

  std::vector<BaseMediator*> m_openMediatorList;
  std::map<std::string, BaseMediator*> m_BaseMediatorDict;
  eng::ObjectRef<eng::ui::RectTransform> m_CanvasUI;
  eng::ObjectRef<eng::ui::RectTransform> m_CanvasLayer1;
  eng::ObjectRef<eng::ui::RectTransform> m_CanvasLayer2;
  static inline UIManager* s_Instance = nullptr;
  static const GameStatic s_GameState;
};

}  // namespace mossgrove
