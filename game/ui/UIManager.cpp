/*
 * Keeps two sets of raw mediator pointers: a registry by panel name and a list of open screens.
 * AddPanel fills the registry, OpenWnd and CloseWnd maintain the list, and Update walks that list
 * once per call. Since neither set owns its screens, a mediator has to go through Forget before it
 * is deleted, or both could keep a dangling pointer.
 */
#include "game/ui/UIManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/data/Panel_Name.h"
#include "game/ui/LoadingUI.h"
#include "game/ui/PanelUI.h"
#include "game/ui/UITool.h"

namespace mossgrove {

// The driver owns the UI manager; the reset only forgets one that outlived its owner.
const GameStatic UIManager::s_GameState{"UIManager::s_Instance", [] { s_Instance = nullptr; },
                                        [] { return s_Instance == nullptr; }};

UIManager::UIManager() {
  s_Instance = this;
  UITool::InstallUiDecoder();
}

UIManager::~UIManager() {
  // A newer manager may have taken the instance over; destroying the older one must not clear it.
  if (s_Instance == this) s_Instance = nullptr;
}

void UIManager::FindCanvases() {
  auto find = [](const char* name) -> eng::ui::RectTransform* {
    eng::GameObject* go = eng::World::Find(name);
    if (!go) {
      eng::LogError(eng::Str("UIManager: the main scene has no canvas ", name));
      return nullptr;
    }
    return go->UseTransform<eng::ui::RectTransform>();
  };
  m_CanvasUI = find("CanvasUI");
  m_CanvasLayer1 = find("CanvasLayer1");
  m_CanvasLayer2 = find("CanvasLayer2");
}

void UIManager::Init(TextureManager* textures) {
  m_Textures = textures;
  FindCanvases();
  LoadingUI* loading = LoadingUI::Instance();
  AssetPtr tpl = loading->GetTemplate();
  // Without a template the canvases and texture manager stay set, but no loading screen is opened.
  if (!tpl) return;
  loading->SetPanel(tpl->path, tpl);
  loading->Open();
}

eng::ui::RectTransform* UIManager::CanvasOf(eMediatorLayer layer) const {
  switch (layer) {
    case eMediatorLayer::Layer2:
      return m_CanvasLayer2.get();
    case eMediatorLayer::Layer1:
      return m_CanvasLayer1.get();
    case eMediatorLayer::UI:
      return m_CanvasUI.get();
  }
  return m_CanvasUI.get();
}

std::unique_ptr<PanelUI> UIManager::AddPanel(BaseMediator* baseMediator, eng::GameObject* obj,
                                             eMediatorLayer layer) {
  auto panel = std::make_unique<PanelUI>();
  panel->SetElementObj(obj);
  panel->SetElementName(obj->name());
  // When the layer's canvas was not found, the object simply stays under the parent it already
  // had.
  if (eng::ui::RectTransform* canvas = CanvasOf(layer)) obj->transform()->SetParent(canvas, false);
  panel->SetMediator(baseMediator);
  panel->Init();
  // The name has to be set before AddMediator, which reads PanelName as the registry key.
  baseMediator->SetPanelName(obj->name());
  AddMediator(baseMediator);
  return panel;
}

void UIManager::AddMediator(BaseMediator* baseMediator) {
  m_BaseMediatorDict.emplace(baseMediator->PanelName(), baseMediator);
}

void UIManager::RemoveMediator(const std::string& panelName) {
  m_BaseMediatorDict.erase(panelName);
}

void UIManager::RemoveMediator(const std::string& panelName, const BaseMediator* mediator) {
  auto it = m_BaseMediatorDict.find(panelName);
  if (it != m_BaseMediatorDict.end() && it->second == mediator) m_BaseMediatorDict.erase(it);
}

void UIManager::OpenWnd(BaseMediator* bm) {
  // A screen is listed at most once, so opening it again keeps its place in the order and does not
  // give it two steps per frame.
  if (std::find(m_openMediatorList.begin(), m_openMediatorList.end(), bm) == m_openMediatorList.end())
    m_openMediatorList.push_back(bm);
}

void UIManager::CloseWnd(BaseMediator* bm) {
  auto it = std::find(m_openMediatorList.begin(), m_openMediatorList.end(), bm);
  if (it != m_openMediatorList.end()) m_openMediatorList.erase(it);
}

void UIManager::Update() {
  // A step may open, close or delete screens: walk the screens open when the walk began, each still open
  // at its turn (a deleted screen has left the open list too).
  const std::vector<BaseMediator*> open = m_openMediatorList;
  for (BaseMediator* bm : open) {
    // With A, B and C open and A closing B in its step, the copy still holds B, but the lookup in
    // the live list fails and C is stepped next.
    const bool stillOpen =
        std::find(m_openMediatorList.begin(), m_openMediatorList.end(), bm) != m_openMediatorList.end();
    if (stillOpen) bm->Update();
  }
}

void UIManager::CloseAllWnd() {
  // The open screens are collected first because a Close that erased its registry entry during the
  // map loop would invalidate the iterator in use.
  std::vector<BaseMediator*> open;
  for (auto& [name, m] : m_BaseMediatorDict)
    if (m->IsOpen()) open.push_back(m);
  for (BaseMediator* m : open) m->Close();
}

void UIManager::Dispose() {
  m_openMediatorList.clear();
  m_BaseMediatorDict.clear();
}

void UIManager::Forget(const BaseMediator* bm) {
  m_openMediatorList.erase(std::remove(m_openMediatorList.begin(), m_openMediatorList.end(), bm),
                           m_openMediatorList.end());
  // Entries are matched by pointer, not by name, so one is found even if the mediator's panel name
  // changed after it was registered. Erase returns the following entry, which keeps the walk
  // valid.
  for (auto it = m_BaseMediatorDict.begin(); it != m_BaseMediatorDict.end();)
    it = it->second == bm ? m_BaseMediatorDict.erase(it) : std::next(it);
}

}  // namespace mossgrove
