/*
 * Builds game objects that carry a RectTransform and sit on the UI layer; CreateStretched is
 * CreateElement with fixed placement values.
 */
#include "engine/ui/UiFactory.h"

#include "engine/core/Layers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

int UiFactory::UiLayer() {
  const int l = Layers::NameToLayer("UI");
  // A negative number means that no layer has the name, and 5 is used instead.
  return l >= 0 ? l : 5;
}

Canvas* UiFactory::CreateCanvas(const std::string& name, int sortingOrder) {
  GameObject* go = GameObject::Create(name);
  go->SetLayer(UiLayer());
  go->UseTransform<RectTransform>();
  auto* c = go->AddComponent<Canvas>();
  c->SetSortingOrder(sortingOrder);
  c->Refresh();
  return c;
}

GameObject* UiFactory::CreateElement(const std::string& name, Transform* parent, Vec2 anchorMin,
                                     Vec2 anchorMax, Vec2 anchoredPosition, Vec2 sizeDelta) {
  GameObject* go = GameObject::Create(name, parent);
  go->SetLayer(UiLayer());
  auto* rt = go->UseTransform<RectTransform>();
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetSizeDelta(sizeDelta);
  rt->SetAnchoredPosition(anchoredPosition);
  return go;
}

GameObject* UiFactory::CreateStretched(const std::string& name, Transform* parent) {
  // The anchors span the parent from corner to corner and the size delta is zero, so nothing is
  // added to or taken from that span.
  return CreateElement(name, parent, Vec2(0.0f), Vec2(1.0f), Vec2(0.0f), Vec2(0.0f));
}

}  // namespace eng::ui
