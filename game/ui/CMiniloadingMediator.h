#pragma once
// CMiniloadingMediator is the small spinning wheel shown during short waits (a connectivity check). It is
// drawn above every other screen of its canvas and turns 30° clockwise every frame while open. Created and
// owned by the window manager for the whole run.
#include "game/ui/BaseMediator.h"

namespace mossgrove {

class ImageUI;

class CMiniloadingMediator : public BaseMediator {
 public:
  CMiniloadingMediator();

  void InitComponent() override;
  void Open() override;
  void Update() override;
  void DestroyAll() override;

  ImageUI* wheel() const { return m_ImageLoading; }

 private:
  ImageUI* m_ImageLoading = nullptr;
};

}  // namespace mossgrove
