#include "game/ui/CMiniloadingMediator.h"

#include "game/data/Panel_Name.h"
#include "game/ui/ImageUI.h"
#include "game/ui/PanelUI.h"

namespace mossgrove {

CMiniloadingMediator::CMiniloadingMediator() {
  SetPanelName(Panel_Name::MiniLoading);
  // Over the screen that asked for it (the settings open their pages from the layer above the HUD).
  m_eMediatorLayer = eMediatorLayer::Layer2;
}

void CMiniloadingMediator::InitComponent() {
  BaseMediator::InitComponent();
  m_ImageLoading = m_panel ? m_panel->GetElement<ImageUI>("(Image)Loading") : nullptr;
}

void CMiniloadingMediator::Open() {
  BaseMediator::Open();
  if (eng::GameObject* go = Panelobj()) go->transform()->SetAsLastSibling();
}

void CMiniloadingMediator::Update() {
  BaseMediator::Update();
  if (!m_ImageLoading) return;
  if (eng::ui::RectTransform* rt = m_ImageLoading->rectTransform()) rt->Rotate(eng::Vec3(0, 0, 1), -30.0f);
}

void CMiniloadingMediator::DestroyAll() {
  m_ImageLoading = nullptr;
  BaseMediator::DestroyAll();
}

}  // namespace mossgrove
