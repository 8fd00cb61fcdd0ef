#pragma once
// CCooldownVM is the cooldown screen ("Panel_Cooldown"): it counts whole seconds down on screen ("3",
// "2", "1", then an optional word for a fourth second) and reports when it is done, closing itself. The
// battle's cooldown state sets it up with Init, opens it a second later and starts it with Begin. A screen
// of the game scene, made and preloaded by its loading job; the default style.
#include <memory>
#include <string>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "game/ui/BaseMediator.h"

namespace mossgrove {

class TextUI;

class CCooldownVM : public BaseMediator {
 public:
  static constexpr float kStepSeconds = 1.0f;

  CCooldownVM();
  ~CCooldownVM() override;

  /// Raised when the elements have been bound.
  eng::Subject<eng::Unit> OnInitCompleted;

  void InitComponent() override;
  /// The number shown first and the word after the last number (empty for none).
  void Init(int count, std::string text);
  /// Shows the count and counts down one step a second.
  void Begin();
  /// The same stream on every call; raised once the count is over.
  eng::Observable<eng::Unit> OnCountDownFinished();
  void DestroyAll() override;

  int Count() const { return m_Count; }
  /// What the count shows now.
  std::string Shown() const;

 private:
  void Step();
  void Show(const std::string& s);

  TextUI* m_TxtCooldown = nullptr;
  int m_Count = 3;
  std::string m_Text;
  std::string m_Shown;
  std::unique_ptr<eng::Subject<eng::Unit>> m_OnCountDownFinished;
  eng::DisposableGroup m_Disposable;
};

}  // namespace mossgrove
