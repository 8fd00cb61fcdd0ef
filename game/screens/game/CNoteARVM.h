#pragma once
// CNoteARVM is the AR note ("Panel_NoteAR"), shown when a course starts in AR mode: it asks the player to
// hold the device over a flat surface; its OK re-places the board in front of the camera, closes the note
// and opens the tutorial overlay where the course has one. A screen of the game scene, made and preloaded
// by its loading job, which opens it on a device with AR while AR mode is on; the default style.
#include "game/ui/BaseMediator.h"

namespace mossgrove {

class ButtonUI;

class CNoteARVM : public BaseMediator {
 public:
  CNoteARVM();
  void InitComponent() override;
  void DestroyAll() override;
  void OnClickOK();

 private:
  ButtonUI* m_ButtonOK = nullptr;
};

}  // namespace mossgrove
