#pragma once
// CReadyGoVM is the ready-go screen ("Panel_ReadyGo"): when the board has been built it slides a Ready
// image and then a Go image in, sweeps the backdrop away, and 1.6 s after Begin closes itself and tells
// whoever listens (the game controller) that play may begin. A screen of the game scene, made and
// preloaded by its loading job and opened by the game controller; the default style.
//
// Times from Begin, on game time: Ready slides 0.2–0.5 s, Go 0.5–0.8 s, the backdrop 1.3–1.6 s; the
// sound of "Go" at 1.3 s; closed and finished at 1.6 s.
#include <memory>

#include "engine/core/Math.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "game/ui/BaseMediator.h"

namespace mossgrove {

class ImageUI;

class CReadyGoVM : public BaseMediator {
 public:
  struct Slide {
    eng::Vec3 start, end;
  };
  static constexpr Slide ReadyPos{{900, 167, 0}, {-4, 167, 0}};
  static constexpr Slide GoPos{{900, -26, 0}, {-2, -26, 0}};
  static constexpr Slide BackgroundPos{{0, 0, 0}, {-1200, 0, 0}};
  static constexpr float ReadyDelay = 0.2f;
  static constexpr float ReadyDuration = 0.3f;
  static constexpr float GoDuration = 0.3f;
  static constexpr float BackgroundDuration = 0.3f;
  /// When the backdrop starts to slide away, and when the whole sequence ends.
  static constexpr float kBackgroundStart = ReadyDelay + ReadyDuration + GoDuration + 0.5f;
  static constexpr float kEnd = kBackgroundStart + BackgroundDuration;

  CReadyGoVM();
  ~CReadyGoVM() override;

  void InitComponent() override;
  /// Plays the sequence; the caller opens the screen first.
  void Begin();
  /// The same stream on every call; raised once per Begin, when the screen closes.
  eng::Observable<eng::Unit> OnCountDownFinished();
  void DestroyAll() override;

  ImageUI* ImgReady() const { return m_ImgReady; }
  ImageUI* ImgGo() const { return m_ImgGo; }
  ImageUI* ImgBackground() const { return m_ImgBackground; }

 private:
  ImageUI* m_ImgReady = nullptr;
  ImageUI* m_ImgGo = nullptr;
  ImageUI* m_ImgBackground = nullptr;
  std::unique_ptr<eng::Subject<eng::Unit>> m_OnCountDownFinished;
  eng::DisposableGroup m_Disposable;
};

}  // namespace mossgrove
