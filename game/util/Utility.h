#pragma once
// Utility holds the stateless helpers that many parts of the game share: the hexadecimal colour rule of
// the tables, snapping a direction to an object's horizontal axes, mapping screen and viewport points onto
// the canvas, putting an object tree on a render layer, and the device's AR-support flag (set once by the
// splash scene's AR check, read everywhere else), and switching a lit material between opaque, cut-out,
// fade and transparent drawing. Picking the object under a screen point comes with collision.
#include <string_view>

#include "engine/core/Math.h"
#include "game/util/GameState.h"

namespace eng {
class GameObject;
class Material;
class Transform;
}  // namespace eng

namespace mossgrove {

class Utility {
 public:
  /// Six hexadecimal digits RRGGBB, alpha 255. "" or "0" is opaque white; so is any text whose first six
  /// characters are not hexadecimal digits (logged, since the tables should never hold one).
  static eng::Color HexToColor(std::string_view hex);

  /// Of obj's forward, right, backward and left (in that order), the one with the largest dot product
  /// with dir; on a tie the earlier one wins.
  static eng::Vec3 GetDirNearest(eng::Vec3 dir, const eng::Transform& obj);

  /// (viewport - (0.5, 0.5, 0)) times the canvas size (width, height, 0): relative to the canvas centre.
  static eng::Vec3 ViewportToCanvasPosition(eng::Vec2 canvasSize, eng::Vec3 viewportPosition);
  /// The screen point (pixels, origin bottom left) as a viewport point, then onto the canvas; z ignored.
  /// A screen of zero width or height maps everything to the canvas centre.
  static eng::Vec3 ScreenToCanvasPosition(eng::Vec2 canvasSize, eng::Vec3 screenPosition,
                                          eng::Vec2 screenSize);

  /// Blend factors ("_SrcBlend", "_DstBlend"), depth writing ("_ZWrite"), the keywords "_ALPHATEST_ON",
  /// "_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON" and the render queue of a lit material for blend mode
  /// 0 (opaque, the shader's own queue), 1 (cut-out, 2450), 2 (fade, 3000) or 3 (transparent, 3000). Any
  /// other mode, or no material, changes nothing.
  static void SetupMaterialWithBlendMode(eng::Material* material, int blendMode);

  /// Puts every object below o (inactive ones included), then o itself, on the layer.
  static void SetObjectAlllayer(eng::GameObject* o, int layer);
  /// The same result, walking the tree with an explicit stack (deep trees cost no call depth).
  static void SetLayer(eng::GameObject* root, int layer);

  /// False until the splash scene's AR check finds AR supported and installed.
  static bool IsSupportedAR() { return s_SupportedAR; }
  static void SetSupportedAR(bool supported) { s_SupportedAR = supported; }

 private:
  inline static bool s_SupportedAR = false;
  static const GameStatic s_GameState;
};

}  // namespace mossgrove
