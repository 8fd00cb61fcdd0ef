#pragma once
// SimArRoom is the room the simulated AR device films: a round oak table with a woven mat, a mug and a
// book on it, on a plank floor with a striped rug, between walls of two colours with a bright window and a
// picture, under soft light from the window and a ceiling lamp. Render draws what a phone camera at a
// given pose sees of it into a picture, as a phone camera does: a little sensor noise that changes with
// every frame, an exposure that drifts slowly, and darker corners. CPU only, deterministic for a given
// pose, frame number and time; the rows are shared among a few threads.
//
// Room coordinates are the AR world's: y up, +z ahead of where the session began. The room is drawn at a
// scale where one unit of the world is 2.5 metres, so that a board of 0.2 units stands like a 50 cm game
// board on a table 1.1 m across: the table's top is the plane y = kTableTop, its centre at (kTableCenterX,
// kTableTop, kTableCenterZ).
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace eng::services {

class SimArRoom {
 public:
  static constexpr float kUnitsPerMetre = 0.4f;
  static constexpr float kTableTop = -0.15f;
  static constexpr float kTableCenterX = 0.0f, kTableCenterZ = 0.05f;
  static constexpr float kTableRadius = 0.55f * kUnitsPerMetre;
  static constexpr float kFloor = kTableTop - 0.75f * kUnitsPerMetre;

  SimArRoom();

  /// Draws the view of a camera at `position` turned by `rotation` (camera space: x right, y up, z
  /// forward), with the vertical field of view `fovDegrees`, into `rgba` (width × height × 4 bytes, top
  /// row first). `frame` seeds the sensor noise; `time` (seconds) drives the exposure drift.
  void Render(Vec3 position, const Quat& rotation, float fovDegrees, int width, int height, uint32_t frame,
              double time, std::vector<uint8_t>& rgba) const;

  /// The colour the room has where the ray from `origin` (world) along the unit `direction` first meets
  /// it, before exposure, noise and vignette (0..1, more at the window).
  Vec3 Shade(Vec3 origin, Vec3 direction) const;

 private:
  void RenderRows(Vec3 position, const Quat& rotation, float tanY, int width, int height, int row0, int row1,
                  uint32_t frame, float exposure, uint8_t* rgba) const;

  // Tileable grain pictures made once (values 0..1), sampled with wrap-around.
  struct Grain {
    int size = 0;
    std::vector<float> v;
    float At(float u, float w) const;
  };
  Grain m_wood, m_fibre;
};

}  // namespace eng::services
