#pragma once
// DriverSettings are the values given to the driver object in the main scene (the program sets them from
// its command line); the driver hands what a manager needs to that manager's Init. DriverObjects are the
// driver's scene objects and materials that scene parts which are not managers need (the battle's two
// backgrounds, AR's render texture and oil-painting look, the home scene's background, the jump piece's
// material; the objects live below the driver's own object, across scenes); they read the running
// driver's through DriverObjects::Running(), so nothing below the driver names it. Main thread only.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "game/util/GameState.h"

namespace eng {
class ScreenQuad;
}

namespace mossgrove {

struct DriverSettings {
  bool bLock = true;
  bool bUseServerStorage = false;
};

class DriverObjects {
 public:
  /// The shader of the oil-painting look and the reach of its strokes, in texels of the render texture.
  static constexpr const char* kOilPaintingShader = "Screen/OilPainting";
  static constexpr float kBrushSize = 2.0f;

  DriverObjects();
  virtual ~DriverObjects() = default;

  /// The normal-mode background round the board (made on the first normal-mode course).
  eng::ObjectRef<eng::GameObject> backgroundAR;
  /// The AR-mode background: the device camera's picture over the whole screen behind the board, drawn
  /// first by the game camera (its picture and material are set while AR mode is on). Made hidden by
  /// BackgroundARDevice.
  eng::ObjectRef<eng::GameObject> backgroundARDevice;
  /// What the AR camera draws the camera picture into.
  std::shared_ptr<eng::RenderTexture> renderTexture;
  /// The oil-painting look laid on the camera picture.
  std::shared_ptr<eng::Material> mtrlOildPainting;
  /// The material of the jump piece's mesh.
  std::shared_ptr<eng::Material> StandardMaterial;
  /// The picture component of backgroundARDevice, made on the first call below the driver's object
  /// (hidden, on the layer the game camera draws); null without a driver object.
  eng::ScreenQuad* BackgroundARDevice();
  /// Shows backgroundARDevice with `picture` through `material`, or hides it and clears both (null).
  void ShowBackgroundARDevice(std::shared_ptr<eng::Texture> picture, std::shared_ptr<eng::Material> material);

  /// Made on the first home visit and kept by the driver across scenes.
  eng::ObjectRef<eng::GameObject> HomeBackground;
  /// The driver's own object, which lives across scenes.
  virtual eng::GameObject* DriverObject() = 0;

  /// The running driver's objects; null before the driver wakes and after it is destroyed.
  static DriverObjects* Running() { return s_Running; }
  /// The driver installs itself when it wakes and removes itself when it goes.
  static void SetRunning(DriverObjects* driver);

 private:
  static inline DriverObjects* s_Running = nullptr;
  static const GameStatic s_GameState;
};

}  // namespace mossgrove
