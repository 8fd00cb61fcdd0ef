/*
 * Moves a screen between its states and matches the arriving panel to what the screen was last
 * asked to be. Open and Close set a passing state and hand over to the style, which ends the move
 * through ChangeState; the forced forms skip the style. Opening without a panel turns into a load
 * request, and LoadPanelComplete then picks Open or Close from m_bOpen. The load callback checks a
 * liveness flag before it touches the mediator, and the binding callback ends with its
 * subscription.
 */
#include "game/ui/BaseMediator.h"

#include "engine/core/Log.h"
#include "game/content/LoadHelper.h"
#include "game/data/CPlayerData.h"
#include "game/ui/CMediatorDefaultStyle.h"
#include "game/ui/PanelUI.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace mossgrove {

const char* MediatorStateName(eBaseMediatorState state) {
  switch (state) {
    case eBaseMediatorState::Open:
      return "Open";
    case eBaseMediatorState::Close:
      return "Close";
    case eBaseMediatorState::Loading:
      return "Loading";
    case eBaseMediatorState::NotLoad:
      return "NotLoad";
    case eBaseMediatorState::Closing:
      return "Closing";
    case eBaseMediatorState::Opening:
      return "Opening";
  }
  // Reached only by a value outside the enumerators, as a cast could give.
  return "NotLoad";
}

BaseMediator::BaseMediator() {
  ChangeState(eBaseMediatorState::NotLoad);
  m_MediatorStyle = std::make_unique<CMediatorDefaultStyle>(this);
}

BaseMediator::~BaseMediator() {
  *m_alive = false;
  // The callback captures a bare this, so its subscription must not outlive the mediator.
  m_panelDone.Dispose();
  // Styles go first: their animations must not complete into a mediator that is gone.
  m_MediatorStyle.reset();
  if (UIManager* ui = UIManager::Instance()) ui->Forget(this);
}

eng::GameObject* BaseMediator::Panelobj() const {
  return m_panel ? m_panel->ElementObj() : nullptr;
}

void BaseMediator::PreloadUI() {
  ChangeState(eBaseMediatorState::Loading);
}

void BaseMediator::MoveToFront() {
  if (eng::GameObject* go = Panelobj()) go->transform()->SetAsLastSibling();
}

void BaseMediator::Open() {
  MoveToFront();
  // Set before the style runs: the default style reaches Open inside its call, and Opening set
  // afterwards would overwrite that.
  ChangeState(eBaseMediatorState::Opening);
  if (m_MediatorStyle) m_MediatorStyle->Open();
  m_bClosing = false;
}

void BaseMediator::Close() {
  ChangeState(eBaseMediatorState::Closing);
  if (m_MediatorStyle) m_MediatorStyle->Close();
  // Stays true after the close has ended, until an opening clears it; the state tells whether
  // closing still runs.
  m_bClosing = true;
}

void BaseMediator::ForceOpen() {
  MoveToFront();
  ChangeState(eBaseMediatorState::Open);
  m_bClosing = false;
}

void BaseMediator::ForceClose() {
  ChangeState(eBaseMediatorState::Close);
  m_bClosing = true;
}

void BaseMediator::DestroyAll() {
  if (UIManager* ui = UIManager::Instance()) {
    // Needs the panel name, so it runs before the name is cleared.
    ui->RemoveMediator(m_sPanelName, this);
    ui->CloseWnd(this);
  }
  m_sPanelName.clear();
  m_panelDone.Dispose();
  if (m_panel) {
    m_panel->Destroy();
    m_panel.reset();
  }
  m_MediatorStyle.reset();
  *m_alive = false;
  m_alive = std::make_shared<bool>(true);
  ChangeState(eBaseMediatorState::NotLoad);
}

void BaseMediator::Update() {
  if (m_MediatorStyle) m_MediatorStyle->Update();
}

void BaseMediator::InitComponent() {
  m_bInitComponent = true;
}

void BaseMediator::SetPanel(const std::string& name, const AssetPtr& asset) {
  LoadPanelComplete(name, asset);
  m_eState = eBaseMediatorState::Close;
}

void BaseMediator::SetActive(bool b) {
  if (eng::GameObject* go = Panelobj()) go->SetActive(b);
}

// m_bOpen holds the wish, m_eState the present step. Loading leaves the wish alone: opening an
// unloaded screen goes Opening, Open, Loading, and the arriving panel finds m_bOpen true and
// opens. If state Close comes in between, the wish is false and the panel arrives hidden.
void BaseMediator::ChangeState(eBaseMediatorState state) {
  m_eState = state;
  UIManager* ui = UIManager::Instance();
  switch (state) {
    case eBaseMediatorState::Open:
      m_bOpen = true;
      if (!m_panel) {
        // The panel opens when it arrives, as m_bOpen is set.
        ChangeState(eBaseMediatorState::Loading);
        return;
      }
      m_panel->SetActive(true);
      if (ui) ui->OpenWnd(this);
      break;
    case eBaseMediatorState::Close:
      m_bOpen = false;
      if (m_panel) m_panel->SetActive(false);
      if (ui) ui->CloseWnd(this);
      break;
    case eBaseMediatorState::Loading: {
      // Without a name nothing is requested, though the state already reads Loading.
      if (m_sPanelName.empty()) return;
      std::weak_ptr<bool> alive = m_alive;
      LoadHelper::LoadObject(m_sPanelName, UITool::GetPanelRelativePath(m_sPanelName), eLoadPriority::Normal,
                             [this, alive](const std::string& name, AssetPtr asset) {
                               if (auto a = alive.lock(); a && *a) LoadPanelComplete(name, asset);
                             });
      break;
    }
    case eBaseMediatorState::NotLoad:
      m_bOpen = false;
      m_bInitComponent = false;
      break;
    case eBaseMediatorState::Closing:
    case eBaseMediatorState::Opening:
      break;
  }
}

void BaseMediator::LoadPanelComplete(const std::string& name, const AssetPtr& asset) {
  if (m_panel) return;  // a second answer for a panel already made (two preloads of one screen)
  eng::GameObject* copy = UITool::InstantiateTemplate(asset);
  // A failed load leaves m_panel null, so the next change to Open requests the panel again.
  if (!copy) {
    eng::LogError(eng::Str("screen ", name, ": its panel did not load"));
    return;
  }
  copy->SetName(name);
  UIManager* ui = UIManager::Instance();
  if (ui) {
    m_panel = ui->AddPanel(this, copy, m_eMediatorLayer);
  } else {
    // Without a UI manager (tools, tests of a lone screen) the panel stays where it was made.
    m_panel = std::make_unique<PanelUI>();
    m_panel->SetElementObj(copy);
    m_panel->SetElementName(name);
    m_panel->SetMediator(this);
    m_sPanelName = name;
  }
  // Subscribed before PreloadUI, so a binding that completes within that call is still heard.
  m_panelDone = m_panel->OnLoadAllDone.Subscribe([this](eng::Unit) { OnLoadPanelDone(); });
  m_panel->PreloadUI();
  copy->SetActive(false);
  ChangeState(m_bOpen ? eBaseMediatorState::Open : eBaseMediatorState::Close);
  LoadHelper::RemoveDeterministic(UITool::GetPanelRelativePath(name));
}

void BaseMediator::OnLoadPanelDone() {
  // The base InitComponent sets this flag; an override that skips the base leaves it false.
  if (!m_bInitComponent) InitComponent();
  m_panelDone.Dispose();
  bLoaded = true;
}

void BaseMediator::DefaultSwitchLanguage() {
  eng::GameObject* root = Panelobj();
  if (!root) return;
  const Data* data = CPlayerData::Instance()->data.get();
  eLanguage lang = data ? data->Language : eLanguage::English;
  root->ForEachInTree([lang](eng::GameObject& g) {
    if (!dynamic_cast<eng::ui::RectTransform*>(g.transform())) return;
    const std::string& n = g.name();
    // "(Text)Loading_EN" shows in English and hides in Japanese; a name with both markers shows in
    // either.
    bool en = n.find("_EN") != std::string::npos;
    bool jp = n.find("_JP") != std::string::npos;
    if (!en && !jp) return;
    g.SetActive((lang == eLanguage::English && en) || (lang == eLanguage::Japanese && jp));
  });
}

}  // namespace mossgrove
