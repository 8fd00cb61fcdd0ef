#pragma once
// LoadingUI is the full-screen loading screen ("Panel_FullScreen_Loading"): a progress bar that follows the
// current loading job across every scene change. Its panel ships inside the program (BuiltinResources), so
// it shows from the first frame, before any package is readable. Closing waits one second (so a fast load
// does not flash), unless a ForceOpen asked it to stay through that close; ForceClose closes at once. Each
// real close raises OnClosed. One instance for the process (Singleton); registered and opened by the UI
// manager's Init.
#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "game/core/Singleton.h"
#include "game/ui/BaseMediator.h"

namespace mossgrove {

class SliderUI;

class LoadingUI : public BaseMediator, public Singleton<LoadingUI> {
 public:
  using Singleton<LoadingUI>::Instance;

  LoadingUI();
  ~LoadingUI() override;

  /// The built-in template, or null after logging "the loading game object is null".
  AssetPtr GetTemplate() const;

  void InitComponent() override;
  void Open() override;
  void Close() override;
  void ForceOpen() override;
  void ForceClose() override;
  void Update() override;
  void DestroyAll() override;

  /// Raised each time the screen really closes.
  eng::Subject<eng::Unit> OnClosed;
  /// Stay open through the next delayed close.
  bool bForceOpen = false;

  bool isLoading() const { return m_isLoading; }
  /// The bar's value (0 without a bar).
  float barValue() const;

 private:
  AssetPtr m_template;
  SliderUI* m_SliderProgress = nullptr;
  bool m_isLoading = false;
  eng::DisposableGroup m_delayedCloses;
};

}  // namespace mossgrove
