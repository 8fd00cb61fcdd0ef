#pragma once
// CBoardView is the look of the board in the game scene's normal (no-AR) display: the main camera, held
// still and looking down at the board at a slant that reads well on a phone held upright; a warm key light
// from the upper left with a cool fill from the sky; a soft shadow under the board; and "GameRoot", the
// AR game root that carries the board root and that the zoom moves. Frame() puts the node centre straight
// ahead of the camera at the start distance, between the zoom limits. Made by whoever builds the game
// scene's display (the harness's board scene, the battle's no-AR display state); its objects belong to
// the active scene.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace mossgrove {

class CBoardView {
 public:
  /// Camera to node centre at the start, in world units (the zoom keeps it within 0.2 and 0.6).
  static constexpr float kViewDistance = 0.45f;
  /// Downward slant of the camera, degrees.
  static constexpr float kPitch = 55.0f;
  /// Vertical field of view, degrees: wide enough for a five-node-wide board in portrait.
  static constexpr float kFieldOfView = 60.0f;

  /// Makes "BoardView" with "Main Camera", "Key Light", "Shadow" and "GameRoot", sets the scene's
  /// ambient light, and makes GameRoot the board's AR game root. Returns the view's root object.
  static eng::GameObject* Create();
  /// Moves GameRoot so that `centerOfNodes` (in the board root's space) sits at the camera's focus point,
  /// and sizes the shadow to the board: `halfSize` is how far the nodes reach from the centre along x and z.
  static void Frame(eng::Vec3 centerOfNodes, eng::Vec2 halfSize);
  /// Where the camera looks: kViewDistance straight ahead of it.
  static eng::Vec3 FocusPoint();
};

}  // namespace mossgrove
