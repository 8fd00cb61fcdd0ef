/*
 * Turns a panel's object tree into named element wrappers, then dresses it with the sprites and
 * fonts its configuration lists. FirstInit wraps the tree and requests the configuration,
 * ConfigArrived requests the atlases, AtlasArrived applies each one and counts down, and Finish
 * sets the fonts and announces the end. A request to show the panel before that point is only
 * remembered, and Finish carries it out. Destroy returns the panel to its starting state, ready
 * for another FirstInit.
 */
#include "game/ui/PanelUI.h"

#include <algorithm>

#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/CFontManager.h"
#include "game/content/LoadHelper.h"
#include "game/content/TextureManager.h"
#include "game/data/Panel_Name.h"
#include "game/ui/BaseMediator.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/CDynamicComponent.h"
#include "game/ui/ImageUI.h"
#include "game/ui/SliderUI.h"
#include "game/ui/TextUI.h"
#include "game/ui/ToggleUI.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace mossgrove {

PanelUI::PanelUI() = default;

PanelUI::~PanelUI() {
  *m_alive = false;
}

void PanelUI::PreloadUI() {
  FirstInit();
}

void PanelUI::FirstInit() {
  // Later calls do nothing until Destroy puts the state back to None.
  if (m_PanelState != PanelState::None) return;
  if (eng::GameObject* root = m_Obj.get()) {
    // The tree is collected first: wrapping a dynamic component destroys its placeholders.
    std::vector<eng::ObjectRef<eng::GameObject>> objects;
    root->ForEachInTree([&](eng::GameObject& g) { objects.emplace_back(&g); });
    for (auto& ref : objects)
      if (eng::GameObject* g = ref.get(); g && !g->IsDestroyRequested()) AddElementBase(g->name(), g);
  }
  if (m_name == Panel_Name::Loading) {
    Finish();
    return;
  }
  // Set before the request, because ConfigArrived drops an answer that comes in any other state.
  m_PanelState = PanelState::Initing;
  // The callbacks carry a raw this, so they first check this flag; they hold it weakly and do not
  // keep it alive.
  std::weak_ptr<bool> alive = m_alive;
  LoadHelper::LoadObject("", UITool::GetConfigRelativePath(m_name), eLoadPriority::Normal,
                         [this, alive](const std::string&, AssetPtr asset) {
                           if (auto a = alive.lock(); a && *a) ConfigArrived(asset);
                         });
}

void PanelUI::ConfigArrived(const AssetPtr& asset) {
  if (m_PanelState != PanelState::Initing) return;
  auto holder = UIConfigHolder::FromAsset(asset);
  // An unreadable configuration is not fatal: the lists stay empty and the panel finishes
  // undressed.
  if (!holder) eng::LogError(eng::Str("panel:", m_name, " has no readable configuration"));
  m_TextureList.clear();
  m_panelConfig.clear();
  if (holder) {
    for (const UIConfigElement& e : holder->content) {
      UIConfigElement copy = e;
      // Stored as the path the load is tagged with, so AtlasArrived can match elements by plain
      // comparison.
      copy.atlasName = e.atlasName.empty() ? std::string() : UITool::GetTextureUIRelativePath(e.atlasName);
      if (!copy.atlasName.empty() &&
          std::find(m_TextureList.begin(), m_TextureList.end(), copy.atlasName) == m_TextureList.end()) {
        if (TextureManager* tm = Textures()) tm->AddTexture(copy.atlasName);
        m_TextureList.push_back(copy.atlasName);
      }
      m_panelConfig.push_back(std::move(copy));
    }
  }
  // Counted before any load starts. With three atlases, an answer that came during the first
  // request would leave 2, not finish the panel early.
  m_AtlasCount = static_cast<int>(m_TextureList.size());
  if (m_TextureList.empty()) {
    Finish();
    return;
  }
  std::vector<std::string> atlases;
  // The loop walks a local list, so a completion that runs during a request and leads to Destroy
  // cannot change it underfoot.
  atlases.swap(m_TextureList);
  std::weak_ptr<bool> alive = m_alive;
  for (const std::string& path : atlases) {
    LoadHelper::LoadObject(path, path, eLoadPriority::Normal,
                           [this, alive](const std::string& tag, AssetPtr a) {
                             if (auto l = alive.lock(); l && *l) AtlasArrived(tag, a);
                           });
  }
}

void PanelUI::AtlasArrived(const std::string& atlasPath, const AssetPtr& asset) {
  std::shared_ptr<eng::Texture> texture = asset ? asset->texture : nullptr;
  if (!texture) eng::LogError(eng::Str("panel:", m_name, " atlas ", atlasPath, " did not load"));
  TextureManager* tm = Textures();
  // Registered before the loop, which asks the manager for sprites of this atlas.
  if (tm && texture) tm->SetTexture(atlasPath, texture);
  for (const UIConfigElement& e : m_panelConfig) {
    if (e.atlasName != atlasPath) continue;
    if (!m_Obj) return;  // the panel went while its atlas was loading
    // A failed atlas leaves its elements as they were, but the countdown below still runs, so the
    // panel can finish.
    if (!texture) continue;
    eng::GameObject* target = Target(e.sName);
    const eng::Rect rect{e.rect.x, e.rect.y, e.rect.z, e.rect.w};
    // The atlas cache cuts and keeps the sprite; without one (a panel outside the game) it is cut here.
    std::shared_ptr<eng::Sprite> sprite =
        tm ? tm->GetSprite(atlasPath, e.spriteName, e.pivot, rect, e.border) : nullptr;
    if (!sprite) sprite = std::make_shared<eng::Sprite>(texture, rect, e.pivot, 100.0f, e.border);
    // A sprite-swap entry supplies only the pressed picture of a button; other entries replace the
    // image itself.
    if (e.trans == UIConfigElement::kSpriteSwap) {
      if (auto* button = target->GetComponent<eng::ui::Button>()) {
        button->SetTransition(eng::ui::Transition::SpriteSwap);
        eng::ui::SpriteState st;
        st.pressedSprite = sprite;
        button->SetSpriteState(st);
      }
    } else if (auto* image = target->GetComponent<eng::ui::Image>()) {
      image->SetSprite(sprite);
    }
  }
  if (--m_AtlasCount <= 0) Finish();
}

void PanelUI::Finish() {
  for (const UIConfigElement& e : m_panelConfig) {
    if (e.fontName.empty()) continue;
    auto* text = Target(e.sName)->GetComponent<eng::ui::Text>();
    if (!text) continue;
    if (auto font = CFontManager::Instance()->GetFont(e.fontName)) {
      text->SetFont(std::move(font));
    } else {
      text->SetFontByName(e.fontName);  // the canvas's own registry, which logs a name it lacks
    }
  }
  // Done has to come before SetActive, which would otherwise just remember the request again.
  // Listeners are told last, when a panel waiting to show is already active.
  m_PanelState = PanelState::Done;
  if (m_LoadingAndShow) SetActive(true);
  OnLoadAllDone.OnNext(eng::Unit{});
}

TextureManager* PanelUI::Textures() {
  UIManager* ui = UIManager::Instance();
  return ui ? ui->textures() : nullptr;
}

eng::GameObject* PanelUI::Target(const std::string& sName) const {
  eng::GameObject* root = m_Obj.get();
  if (!root) return nullptr;
  // An empty name means the root, and so does a path that is not found.
  if (!sName.empty())
    if (eng::Transform* t = root->transform()->Find(sName)) return t->gameObject();
  return root;
}

void PanelUI::AddElementBase(const std::string& elementName, eng::GameObject* obj) {
  // The marker up to the first ')' picks the wrapper: "(Button)Exit" gives "(Button)", while the
  // whole name becomes the key. Objects without a known marker are not wrapped.
  size_t close = elementName.find(')');
  std::string prefix = close == std::string::npos ? std::string() : elementName.substr(0, close + 1);
  std::unique_ptr<ElementBaseUI> element;
  if (prefix == "(Button)") {
    element = std::make_unique<ButtonUI>();
  } else if (prefix == "(Text)") {
    element = std::make_unique<TextUI>();
  } else if (prefix == "(Image)") {
    element = std::make_unique<ImageUI>();
  } else if (prefix == "(Slider)") {
    element = std::make_unique<SliderUI>();
  } else if (prefix == "(Toggle)") {
    element = std::make_unique<ToggleUI>();
  } else if (prefix == "(DynamicComponent)") {
    // Designers leave placeholder items in; they go at once, before anything else.
    if (obj) {
      std::vector<eng::GameObject*> placeholders;
      // The pointers are copied out first, as destroying a child at once changes the list being
      // walked.
      for (auto& child : obj->children()) placeholders.push_back(child.get());
      for (eng::GameObject* p : placeholders) eng::DestroyImmediate(p);
    }
    element = std::make_unique<CDynamicComponent>();
  } else {
    return;
  }
  // The first object with a name keeps it, and later ones are logged and left unwrapped.
  if (m_elementBaseDict.count(elementName)) {
    eng::LogError(eng::Str("AddElementBase error,panel:", m_name, " has the same key:", elementName));
    return;
  }
  element->SetElementObj(obj);
  element->SetElementName(elementName);
  element->SetParentPanel(this);
  // Init comes after the object, name and panel are set, so an override can use them.
  element->Init();
  m_elementBaseDict.emplace(elementName, std::move(element));
}

// The quiet lookup, for elements that may be absent; GetElementBase logs a missing one as an
// error.
ElementBaseUI* PanelUI::FindElementBase(const std::string& elementName) const {
  auto it = m_elementBaseDict.find(elementName);
  return it == m_elementBaseDict.end() ? nullptr : it->second.get();
}

ElementBaseUI* PanelUI::GetElementBase(const std::string& elementName) {
  auto it = m_elementBaseDict.find(elementName);
  if (it == m_elementBaseDict.end()) {
    eng::LogError(eng::Str("panel:", m_name, " Can't find elementBase:", elementName));
    return nullptr;
  }
  return it->second.get();
}

void PanelUI::SetActive(bool value) {
  // Only showing has to wait. Hiding acts in any state and also cancels a remembered request to
  // show.
  if (value && m_PanelState != PanelState::Done) {
    m_LoadingAndShow = true;
    return;
  }
  m_LoadingAndShow = false;
  if (m_Obj) m_Obj->SetActive(value);
  if (m_pMediator) m_pMediator->OnEnableChanged(value);
}

void PanelUI::SetLayer(int layer, bool includeChildren) {
  // Without includeChildren the number is only stored and no object changes layer.
  m_iLayer = layer;
  if (includeChildren && m_Obj) m_Obj->ForEachInTree([layer](eng::GameObject& g) { g.SetLayer(layer); });
}

void PanelUI::Destroy() {
  ElementBaseUI::Destroy();
  m_panelConfig.clear();
  for (auto& [name, element] : m_elementBaseDict) element->Destroy();
  // Frees the wrappers, so element pointers handed out earlier must not be used after this.
  m_elementBaseDict.clear();
  m_TextureList.clear();
  m_PanelState = PanelState::None;
  m_LoadingAndShow = false;
  m_AtlasCount = 0;
  // Completions still on their way belong to the destroyed panel.
  *m_alive = false;
  // A new flag lets the loads of a reused panel through, while callbacks from before still refer
  // to the old one.
  m_alive = std::make_shared<bool>(true);
}

}  // namespace mossgrove
