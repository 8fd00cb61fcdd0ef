#pragma once
// BaseMediator is the base of every screen. It owns one panel (loaded from the package named after the
// screen, copied into the scene and bound by PanelUI), shows and hides it through a pluggable style, keeps
// the screen's life-cycle state and puts the screen in and out of the UI manager's open list. Screens set
// their panel name (and style) in their constructor, wire their elements in InitComponent (calling the
// base first) and are destroyed with DestroyAll by the scene job that made them. A destroyed mediator is
// not used again; completions that arrive after it was destroyed or deleted do nothing.
#include <memory>
#include <string>

#include "engine/rx/Disposable.h"
#include "game/content/Asset.h"
#include "game/ui/CMediatorStyle.h"

namespace mossgrove {

class PanelUI;

enum class eBaseMediatorState { Open = 0, Close = 1, Loading = 2, NotLoad = 3, Closing = 4, Opening = 5 };
enum class eMediatorLayer { UI = 0, Layer1 = 1, Layer2 = 2 };

const char* MediatorStateName(eBaseMediatorState state);

class BaseMediator {
 public:
  BaseMediator();
  virtual ~BaseMediator();
  BaseMediator(const BaseMediator&) = delete;
  BaseMediator& operator=(const BaseMediator&) = delete;

  const std::string& PanelName() const { return m_sPanelName; }
  void SetPanelName(std::string name) { m_sPanelName = std::move(name); }
  eBaseMediatorState State() const { return m_eState; }
  bool IsOpen() const { return m_eState == eBaseMediatorState::Open; }
  PanelUI* panel() const { return m_panel.get(); }
  eng::GameObject* Panelobj() const;
  bool bClosing() const { return m_bClosing; }
  bool wantsOpen() const { return m_bOpen; }
  bool initComponentDone() const { return m_bInitComponent; }
  CMediatorStyle* style() const { return m_MediatorStyle.get(); }
  eMediatorLayer layer() const { return m_eMediatorLayer; }

  /// Set once the panel's binding has finished.
  bool bLoaded = false;

  virtual void SetStyle(std::unique_ptr<CMediatorStyle> style) { m_MediatorStyle = std::move(style); }
  virtual void SetStyleRoot(eng::ui::RectTransform* root) {
    if (m_MediatorStyle) m_MediatorStyle->SetRectTranform(root);
  }
  /// State Loading: the panel is requested.
  virtual void PreloadUI();
  virtual void Open();
  virtual void Close();
  virtual void ForceOpen();
  virtual void ForceClose();
  /// Unregisters, destroys the panel, drops the style; back to NotLoad.
  virtual void DestroyAll();
  virtual void Update();
  virtual void OnEnableChanged(bool b) { (void)b; }
  virtual void InitComponent();
  /// For a panel whose template is at hand: LoadPanelComplete, then Close (without its actions).
  virtual void SetPanel(const std::string& name, const AssetPtr& asset);
  virtual void SetActive(bool b);
  virtual void LoadPanelComplete(const std::string& name, const AssetPtr& asset);
  virtual void OnLoadPanelDone();
  /// Shows the "_EN" objects in English and the "_JP" ones in Japanese (anywhere in the name), hides the
  /// others; names with neither marker are left alone.
  virtual void DefaultSwitchLanguage();

  void ChangeState(eBaseMediatorState state);

 protected:
  std::string m_sPanelName;
  eBaseMediatorState m_eState = eBaseMediatorState::NotLoad;
  bool m_bOpen = false;
  std::unique_ptr<PanelUI> m_panel;
  std::unique_ptr<CMediatorStyle> m_MediatorStyle;
  eMediatorLayer m_eMediatorLayer = eMediatorLayer::UI;
  bool m_bInitComponent = false;
  bool m_bClosing = false;

 private:
  void MoveToFront();

  eng::Disposable m_panelDone;
  // Replaced whenever the panel goes, so a panel request answered later finds it dead.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace mossgrove
