/*
 * Draws a small furnished room by casting one ray per pixel. Render splits the picture into bands
 * of rows for a few threads, RenderRows turns each pixel into a ray, and Shade finds the nearest
 * surface, picks its colour from patterns computed at the hit point and lights it. The constructor
 * fills two noise tiles that are only read afterwards, so the threads share them without locks.
 * Geometry is in metres; Shade converts the camera's position from game units first.
 */
#include "engine/services/SimArRoom.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace eng::services {
namespace {

// The room in metres: the floor is y = 0, the table's centre is over the origin.
constexpr float kTop = 0.75f, kTableR = 0.55f;
constexpr float kLeft = -2.2f, kRight = 2.2f, kCeiling = 2.5f, kNear = -2.6f, kFar = 2.4f;
constexpr float kRimDepth = 0.035f;
constexpr float kMugX = 0.40f, kMugZ = 0.28f, kMugRadius = 0.045f, kMugHeight = 0.1f;
constexpr Vec3 kBookMin{-0.46f, kTop, 0.02f};
constexpr Vec3 kBookMax{-0.31f, kTop + 0.035f, 0.27f};
constexpr float kHuge = 1e9f;

// The order matters: Shade treats each id up to kNearWall as one of the room's own planes and
// darkens its corners, so furniture must come after it.
enum Surface {
  kNone,
  kFloorId,
  kCeilingId,
  kLeftWall,
  kRightWall,
  kFarWall,
  kNearWall,
  kTableTopId,
  kRim,
  kPedestal,
  kFoot,
  kMugSide,
  kMugTop,
  kBook
};

// Mixes the bits so that neighbouring inputs give unrelated results; the same input gives the same
// output, which keeps the patterns still from frame to frame.
uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
// The low 24 bits fit a float exactly, so the result covers 0 to 1 with both ends included.
float Hash01(uint32_t x) {
  return static_cast<float>(Hash(x) & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}
// Eases from 0 at e0 to 1 at e1 and stays flat outside; e0 and e1 must differ. Smooth(0.3, 0.95,
// 0.625) has t = 0.5 and gives 0.5.
float Smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
Vec3 Rgb(int hex) {
  return Vec3(static_cast<float>((hex >> 16) & 0xFF), static_cast<float>((hex >> 8) & 0xFF),
              static_cast<float>(hex & 0xFF)) /
         255.0f;
}

// Collects the nearest surface along a ray: every shape offers its distance through Take, and a
// nearer one replaces the last. On a tie the first offered stays. Distances up to 0.0001 are
// refused, so surfaces behind the ray's origin do not count.
struct Hit {
  float t = kHuge;
  Surface id = kNone;
  Vec3 n{0.0f};
  void Take(float tt, Surface s, Vec3 nn) {
    if (tt > 1e-4f && tt < t) {
      t = tt;
      id = s;
      n = nn;
    }
  }
};

// An upright cylinder round (cx, cz) from y0 to y1, its side and (when `cap`) its top.
void Cylinder(Vec3 o, Vec3 d, float cx, float cz, float r, float y0, float y1, bool cap, Surface side,
              Surface top, Hit& hit) {
  const float ox = o.x - cx, oz = o.z - cz;
  const float a = d.x * d.x + d.z * d.z;
  // A ray going almost straight up or down has no usable quadratic and can meet only the top.
  if (a > 1e-9f) {
    const float b = 2.0f * (ox * d.x + oz * d.z), c = ox * ox + oz * oz - r * r;
    const float disc = b * b - 4.0f * a * c;
    if (disc >= 0.0f) {
      // The smaller root is where the ray enters the cylinder; its height then decides whether the
      // finite side is there. Dividing the offset by r gives a normal of unit length.
      const float t = (-b - std::sqrt(disc)) / (2.0f * a);
      const float y = o.y + d.y * t;
      if (t > 1e-4f && t < hit.t && y >= y0 && y <= y1)
        hit.Take(t, side, Vec3((ox + d.x * t) / r, 0.0f, (oz + d.z * t) / r));
    }
  }
  if (cap && d.y < 0.0f && o.y > y1) {
    const float t = (y1 - o.y) / d.y;
    const float px = ox + d.x * t, pz = oz + d.z * t;
    if (px * px + pz * pz <= r * r) hit.Take(t, top, Vec3(0, 1, 0));
  }
}

// Cuts the ray against the three pairs of planes: t0 is the latest entry and t1 the earliest exit,
// and the ray hits only if it enters all three pairs before leaving one.
void Box(Vec3 o, Vec3 d, Vec3 mn, Vec3 mx, Surface s, Hit& hit) {
  float t0 = -kHuge, t1 = kHuge;
  int axis = 0;
  float sign = 1.0f;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of planes: a ray outside them misses the box, one between them is not
    // limited by this axis.
    if (std::abs(d[i]) < 1e-9f) {
      if (o[i] < mn[i] || o[i] > mx[i]) return;
      continue;
    }
    float a = (mn[i] - o[i]) / d[i], b = (mx[i] - o[i]) / d[i];
    // a > b means the ray runs towards smaller values and enters through the maximum face, whose
    // normal points to the positive side.
    const float sg = a > b ? 1.0f : -1.0f;
    if (a > b) std::swap(a, b);
    if (a > t0) {
      t0 = a;
      axis = i;
      sign = sg;
    }
    t1 = std::min(t1, b);
  }
  if (t0 > t1 || t0 <= 1e-4f) return;
  Vec3 n(0.0f);
  n[axis] = sign;
  hit.Take(t0, s, n);
}

}  // namespace

// Subtracting the floor also wraps negative coordinates: u = -0.25 becomes 0.75, which is column
// 192 of a 256-wide tile.
float SimArRoom::Grain::At(float u, float w) const {
  // Bilinear over a tile that wraps; u and w count whole tiles.
  const float x = (u - std::floor(u)) * static_cast<float>(size),
              y = (w - std::floor(w)) * static_cast<float>(size);
  // The remainder guards the case where rounding lifts a tiny negative u to exactly 1, which would
  // index one past the end.
  const int x0 = static_cast<int>(x) % size, y0 = static_cast<int>(y) % size;
  const int x1 = (x0 + 1) % size, y1 = (y0 + 1) % size;
  const float fx = x - std::floor(x), fy = y - std::floor(y);
  const float a = v[y0 * size + x0], b = v[y0 * size + x1], c = v[y1 * size + x0], e = v[y1 * size + x1];
  return (a + (b - a) * fx) * (1.0f - fy) + (c + (e - c) * fx) * fy;
}

SimArRoom::SimArRoom() {
  // Fractal value noise on a wrapping grid: the wood's rings and the cloth's and plaster's fibre.
  auto make = [](Grain& g, int size, uint32_t seed, int octaves) {
    g.size = size;
    g.v.assign(static_cast<size_t>(size) * size, 0.0f);
    float amplitude = 0.5f, total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
      // Each octave doubles the lattice: 4, 8, 16, 32, 64 cells for the 256 tile, with steps from
      // 64 down to 4 pixels. The size must divide evenly by the largest count.
      const int cells = 4 << o;
      const int step = size / cells;
      for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
          const int cx = x / step, cy = y / step;
          const float fx = Smooth(0, 1, static_cast<float>(x % step) / step),
                      fy = Smooth(0, 1, static_cast<float>(y % step) / step);
          auto at = [&](int i, int j) {
            // Taking i and j modulo cells makes the last column and row blend into the first, so
            // the tile repeats without an edge. The factor 7919 keeps octaves on separate inputs,
            // as the finest lattice has 64 x 64 = 4096 points.
            return Hash01(seed + static_cast<uint32_t>(o * 7919 + (j % cells) * cells + (i % cells)));
          };
          const float a = at(cx, cy), b = at(cx + 1, cy), c = at(cx, cy + 1), d = at(cx + 1, cy + 1);
          g.v[static_cast<size_t>(y) * size + x] +=
              amplitude * ((a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy);
        }
      }
      total += amplitude;
      amplitude *= 0.5f;
    }
    // Five octaves add up to 0.96875 at most, four to 0.9375; dividing by that total brings the
    // values to the range 0 to 1.
    for (float& f : g.v) f /= total;
  };
  make(m_wood, 256, 101u, 5);
  make(m_fibre, 128, 977u, 4);
}

Vec3 SimArRoom::Shade(Vec3 origin, Vec3 d) const {
  const Vec3 anchor(kTableCenterX, kTableTop, kTableCenterZ);
  // The game's table centre becomes (0, 0.75, 0) in metres; a point kUnitsPerMetre above it
  // becomes y = 1.75. The scale is the same on all axes, so the direction d needs no change.
  const Vec3 o = (origin - anchor) / kUnitsPerMetre + Vec3(0.0f, kTop, 0.0f);
  Hit hit;
  // Only planes ahead of the ray are offered. They are unbounded, which works for an origin inside
  // the room: the nearest one ahead is where the ray would leave it.
  if (d.x > 0) hit.Take((kRight - o.x) / d.x, kRightWall, Vec3(-1, 0, 0));
  if (d.x < 0) hit.Take((kLeft - o.x) / d.x, kLeftWall, Vec3(1, 0, 0));
  if (d.y > 0) hit.Take((kCeiling - o.y) / d.y, kCeilingId, Vec3(0, -1, 0));
  if (d.y < 0) hit.Take(-o.y / d.y, kFloorId, Vec3(0, 1, 0));
  if (d.z > 0) hit.Take((kFar - o.z) / d.z, kFarWall, Vec3(0, 0, -1));
  if (d.z < 0) hit.Take((kNear - o.z) / d.z, kNearWall, Vec3(0, 0, 1));
  Cylinder(o, d, 0.0f, 0.0f, kTableR, kTop - kRimDepth, kTop, true, kRim, kTableTopId, hit);
  Cylinder(o, d, 0.0f, 0.0f, 0.06f, 0.0f, kTop - kRimDepth, false, kPedestal, kPedestal, hit);
  Cylinder(o, d, 0.0f, 0.0f, 0.25f, 0.0f, 0.03f, true, kFoot, kFoot, hit);
  Cylinder(o, d, kMugX, kMugZ, kMugRadius, kTop, kTop + kMugHeight, true, kMugSide, kMugTop, hit);
  Box(o, d, kBookMin, kBookMax, kBook, hit);
  if (hit.id == kNone) return Vec3(0.0f);

  const Vec3 p = o + d * hit.t;
  const Vec3& n = hit.n;
  Vec3 albedo(0.8f);
  Vec3 glow(0.0f);
  float shade = 1.0f;  // soft shadows and corner darkening
  const float fibre = m_fibre.At(p.x * 3.1f + p.z * 2.3f, p.y * 3.3f + p.z * 1.7f);

  switch (hit.id) {
    case kFloorId: {
      const float rx = std::abs(p.x - 0.05f), rz = std::abs(p.z + 0.1f);
      if (rx < 1.05f && rz < 0.95f) {
        // A striped rug: cream edge, a deep blue band, a terracotta field of diamonds.
        const float edge = std::min(1.05f - rx, 0.95f - rz);
        // rx + rz is constant along a diamond, so the colours alternate every 0.125 m: a sum of
        // 0.3 m gives 0.2 and the darker tone, 0.4 m gives 0.6 and the lighter one.
        const float diamond = std::fmod((rx + rz) * 4.0f, 1.0f);
        albedo = edge < 0.05f     ? Rgb(0xEFE4CF)
                 : edge < 0.1f    ? Rgb(0x2F4A72)
                 : diamond < 0.5f ? Rgb(0xB5583A)
                                  : Rgb(0xCF7A45);
        albedo *= 0.88f + 0.24f * fibre;
        shade *= 0.97f;
      } else {
        // Honey planks along x, each its own shade, with dark seams.
        const float zs = (p.z + 3.0f) / 0.16f;
        // Adding 3 m above keeps zs positive across the room, so fmod below gives proper
        // fractions. The plank number seeds the joint offset, the grain and the tint.
        const auto plank = static_cast<uint32_t>(static_cast<int>(std::floor(zs)) + 64);
        const float xs = (p.x + 3.0f + Hash01(plank) * 1.3f) / 1.3f;
        // Distance to the nearest edge, in plank widths. The factor 8 makes up for boards being
        // about eight times longer (1.3 m) than wide (0.16 m), so both kinds of seam come out
        // close to 1 cm wide.
        const float seam = std::min({std::fmod(zs, 1.0f), 1.0f - std::fmod(zs, 1.0f),
                                     (xs - std::floor(xs)) * 8.0f, (1.0f - (xs - std::floor(xs))) * 8.0f});
        const float grain = m_wood.At(p.x * 0.45f + Hash01(plank * 3u), p.z * 4.0f);
        albedo = Rgb(0xC4955E) * (0.78f + 0.3f * grain) * (0.9f + 0.2f * Hash01(plank * 7u + 1u));
        if (seam < 0.06f) albedo *= 0.55f;
      }
      // The table's shadow, thrown a little away from the window.
      const float dx = p.x, dz = p.z + 0.2f;
      // Half the light remains within 0.3 m of the shadow's centre, and all of it returns from
      // 0.95 m on.
      shade *= 0.5f + 0.5f * Smooth(0.3f, 0.95f, std::sqrt(dx * dx + dz * dz));
      break;
    }
    case kCeilingId:
      albedo = Rgb(0xF3F0EA);
      break;
    case kFarWall: {
      albedo = Rgb(0xEFE5D3) * (0.95f + 0.07f * fibre);
      const float ax = std::abs(p.x - 0.1f);
      if (ax < 0.9f && p.y > 0.9f && p.y < 2.1f) {
        // The window: white frame and bars round a bright sky that the camera cannot hold, trees low in it.
        const bool frame =
            ax > 0.85f || p.y < 0.95f || p.y > 2.05f || ax < 0.025f || std::abs(p.y - 1.5f) < 0.025f;
        if (frame) {
          albedo = Rgb(0xF7F6F2);
        } else {
          // up runs from 0 at the lower frame edge to 1 at the upper. The tree line stays between
          // 0.12 and 0.38 of that height.
          const float up = (p.y - 0.95f) / 1.1f;
          const float trees = 0.25f + 0.08f * std::sin(p.x * 9.0f) + 0.05f * std::sin(p.x * 23.0f + 1.0f);
          glow = up < trees ? Rgb(0x8FB573) * (0.9f + 0.2f * fibre)
                            : glm::mix(Rgb(0xBFD8EE), Rgb(0xEAF2F9), up) * 1.2f;
          // The view shines by itself: with no albedo the room's light adds nothing, and glow is
          // added after shading. The sky may exceed 1 and is clamped when the pixel is stored.
          albedo = Vec3(0.0f);
        }
      } else if (ax < 1.25f && p.y > 0.75f && p.y < 2.3f) {
        // Mustard curtains in soft folds.
        albedo = Rgb(0xD5A34C) * (0.8f + 0.2f * std::sin(p.x * 60.0f)) * (0.92f + 0.1f * fibre);
      }
      break;
    }
    case kLeftWall: {
      albedo = Rgb(0xA9BE98) * (0.94f + 0.08f * fibre);
      if (p.z > -0.2f && p.z < 0.8f && p.y > 1.1f && p.y < 1.8f) {
        // A picture: a walnut frame round bands of teal, ochre and cream under an orange sun.
        const float e = std::min({p.z + 0.2f, 0.8f - p.z, p.y - 1.1f, 1.8f - p.y});
        // Offsets from the sun's centre; the limit 0.012 is a squared radius, about 0.11 m.
        const float sz = p.z - 0.45f, sy = p.y - 1.6f;
        if (e < 0.04f)
          albedo = Rgb(0x5A3A24);
        else if (sz * sz + sy * sy < 0.012f)
          albedo = Rgb(0xE8743B);
        else
          albedo = p.y < 1.3f ? Rgb(0x2E7D7A) : p.y < 1.45f ? Rgb(0xD9A441) : Rgb(0xF1E6CC);
      }
      break;
    }
    case kRightWall:
      albedo = Rgb(0xE2D6C6) * (0.94f + 0.08f * fibre);
      break;
    case kNearWall:
      albedo = Rgb(0x9FB2C8) * (0.94f + 0.08f * fibre);
      if (p.x > -0.6f && p.x < 0.3f && p.y < 2.0f) albedo = Rgb(0x7A5238) * (0.85f + 0.25f * fibre);
      break;
    case kTableTopId: {
      // The strong stretch, 0.7 against 7.0, draws the noise out into fibres along x, and the sine
      // bends them slightly.
      const float grain = m_wood.At(p.x * 0.7f, p.z * 7.0f + 0.15f * std::sin(p.x * 4.0f));
      albedo = Rgb(0xB8884F) * (0.72f + 0.45f * grain);
      const float mx = std::abs(p.x), mz = std::abs(p.z + 0.1f);
      if (mx < 0.31f && mz < 0.26f) {
        // A woven sage mat with a mustard hem, under the board.
        const float edge = std::min(0.31f - mx, 0.26f - mz);
        const float weave = std::sin(p.x * 150.0f) * std::sin(p.z * 150.0f);
        albedo = edge < 0.02f ? Rgb(0xD29C3E) : Rgb(0x7FA08A) * (0.92f + 0.08f * weave + 0.12f * fibre);
      }
      // Soft shadows of the mug and the book, thrown away from the window.
      const float dx = p.x - kMugX, dz = p.z - (kMugZ - 0.04f);
      shade *= 0.55f + 0.45f * Smooth(0.035f, 0.1f, std::sqrt(dx * dx + dz * dz));
      // bx and bz are the distances outside the book's footprint, shifted 0.03 m away from the
      // window, and are 0 inside it. There 0.6 of the light remains; 0.025 m outside it is 0.8,
      // and from 0.05 m it is full.
      const float bx = std::max({kBookMin.x - p.x, p.x - kBookMax.x, 0.0f}),
                  bz = std::max({kBookMin.z - 0.03f - p.z, p.z - kBookMax.z + 0.03f, 0.0f});
      shade *= 0.6f + 0.4f * Smooth(0.0f, 0.05f, std::sqrt(bx * bx + bz * bz));
      // The rim is a little darker where the top ends.
      shade *= 0.88f + 0.12f * Smooth(0.0f, 0.03f, kTableR - std::sqrt(p.x * p.x + p.z * p.z));
      break;
    }
    case kRim:
      albedo = Rgb(0x8A6038) * (0.8f + 0.3f * m_wood.At(std::atan2(n.x, n.z) * 2.0f, p.y * 5.0f));
      break;
    case kPedestal:
    case kFoot:
      albedo = Rgb(0x5E4029);
      shade *= 0.7f;
      break;
    case kMugSide: {
      albedo = Rgb(0x2F5E9C) * (0.95f + 0.08f * fibre);
      break;
    }
    case kMugTop: {
      // Within 0.038 m the top is the dark drink; the ring from there to the mug's 0.045 m radius
      // is its lip.
      const float dx = p.x - kMugX, dz = p.z - kMugZ;
      albedo = dx * dx + dz * dz < 0.038f * 0.038f ? Rgb(0x3A2114) : Rgb(0x4A78B4);
      break;
    }
    case kBook: {
      // The top and the side facing -x are cover; the other sides show pages, with fine lines that
      // repeat about every 7 mm of height.
      const bool cover = n.y > 0.5f || n.x < -0.5f;
      albedo = cover ? Rgb(0xA8352C) * (0.92f + 0.1f * fibre)
                     : Rgb(0xEDE4CE) * (0.9f + 0.1f * std::sin(p.y * 900.0f));
      break;
    }
    default:
      break;
  }

  // Where two room surfaces meet the light reaches less.
  if (hit.id <= kNearWall) {
    const float dw = std::min({p.x - kLeft, kRight - p.x, p.z - kNear, kFar - p.z});
    const float dy = std::min(p.y, kCeiling - p.y);
    // The darkening fades fast: the floor keeps 0.75 of its light at a wall and about 0.97 half a
    // metre away.
    if (hit.id == kFloorId || hit.id == kCeilingId)
      shade *= 1.0f - 0.25f * std::exp(-dw * 4.0f);
    else
      shade *= (1.0f - 0.25f * std::exp(-dy * 4.0f)) * (1.0f - 0.2f * std::exp(-dw * 4.0f));
    // A white skirting along every wall.
    if (hit.id != kFloorId && hit.id != kCeilingId && p.y < 0.1f) albedo = Rgb(0xF2F0EA);
  }

  // Soft light: the window ahead, a lamp above, and the room's own bounce.
  const Vec3 window(0.1f, 1.5f, kFar - 0.05f);
  Vec3 l = window - p;
  const float dist2 = glm::dot(l, l);
  l /= std::sqrt(dist2);
  // The second factor is the angle at the window, which faces into the room along -z: light is
  // strongest straight ahead, and the far wall itself gets none. The point lies 5 cm in front of
  // that wall, so the distance is not zero there.
  const float fromWindow =
      std::max(0.0f, glm::dot(n, l)) * std::max(0.0f, l.z) * 1.1f / (1.0f + 0.12f * dist2);
  const Vec3 lamp(0.4f, kCeiling - 0.1f, 0.2f);
  Vec3 k = lamp - p;
  const float lampDist2 = glm::dot(k, k);
  k /= std::sqrt(lampDist2);
  const float fromLamp = std::max(0.0f, glm::dot(n, k)) * 0.55f / (1.0f + 0.15f * lampDist2);
  // The bounce is slightly stronger on surfaces facing up: the base gains 0.06 for n.y = 1 and
  // loses 0.06 for n.y = -1.
  const Vec3 light = Vec3(0.40f, 0.40f, 0.42f) + 0.06f * n.y + Vec3(1.0f, 0.97f, 0.92f) * fromWindow +
                     Vec3(1.0f, 0.88f, 0.72f) * fromLamp;
  Vec3 c = albedo * light * shade + glow;
  // The glaze of the mug catches the window.
  if (hit.id == kMugSide) {
    // The half-way direction between the window and the viewer; the high power keeps the highlight
    // small. It relies on d having unit length.
    const Vec3 h = glm::normalize(l - d);
    c += Vec3(0.5f) * std::pow(std::max(0.0f, glm::dot(n, h)), 40.0f);
  }
  return c;
}

void SimArRoom::RenderRows(Vec3 position, const Quat& rotation, float tanY, int width, int height, int row0,
                           int row1, uint32_t frame, float exposure, uint8_t* rgba) const {
  // Widening by the aspect ratio keeps pixels square, since the field of view given is the
  // vertical one.
  const float tanX = tanY * static_cast<float>(width) / static_cast<float>(height);
  for (int y = row0; y < row1; ++y) {
    // Row 0 is the top of the picture, and the added 0.5 aims at the pixel's centre.
    const float ndcY = 1.0f - 2.0f * (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
    for (int x = 0; x < width; ++x) {
      const float ndcX = 2.0f * (static_cast<float>(x) + 0.5f) / static_cast<float>(width) - 1.0f;
      // The unrotated camera looks along +z; Shade needs the normalised direction to measure in
      // metres.
      const Vec3 dir = glm::normalize(rotation * Vec3(ndcX * tanX, ndcY * tanY, 1.0f));
      Vec3 c = Shade(position, dir) * exposure;
      // The lens darkens the corners; the sensor adds a grain of its own every frame.
      c *= 1.0f - 0.3f * (ndcX * ndcX + ndcY * ndcY) * 0.5f;
      // Pixel and frame both enter the seed, so the noise changes with each frame yet is the same
      // again for a repeated frame number, whichever thread draws it.
      const uint32_t seed = Hash(static_cast<uint32_t>(y * width + x) * 3u + frame * 0x9E3779B9u);
      // Up to 0.025 either way, equal in all channels; the next line adds a fainter tint of up to
      // 0.0075 per channel.
      const float grain = (Hash01(seed) - 0.5f) * 0.05f;
      c += Vec3(grain) + (Vec3(Hash01(seed + 1u), Hash01(seed + 2u), Hash01(seed + 3u)) - 0.5f) * 0.015f;
      uint8_t* out = rgba + (static_cast<size_t>(y) * width + x) * 4;
      for (int i = 0; i < 3; ++i) out[i] = static_cast<uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
      out[3] = 255;
    }
  }
}

void SimArRoom::Render(Vec3 position, const Quat& rotation, float fovDegrees, int width, int height,
                       uint32_t frame, double time, std::vector<uint8_t>& rgba) const {
  // At least one pixel each way, so the divisions by width and height stay defined.
  width = std::max(1, width);
  height = std::max(1, height);
  rgba.resize(static_cast<size_t>(width) * height * 4);
  const float tanY = std::tan(glm::radians(fovDegrees) * 0.5f);
  // The camera's automatic exposure never quite settles.
  const auto t = static_cast<float>(time);
  // Stays between 0.94 and 1.06, since the two swings add up to at most 0.06.
  const float exposure = 1.0f + 0.04f * std::sin(0.7f * t) + 0.02f * std::sin(1.9f * t + 1.0f);
  // hardware_concurrency may answer 0 when the count is unknown; the clamp turns that into one
  // band.
  const int bands = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
  std::vector<std::thread> workers;
  // Rounded up so that no row is left over: 10 rows in 4 bands give 3, 3, 3 and 1.
  const int per = (height + bands - 1) / bands;
  for (int b = 1; b < bands; ++b) {
    const int r0 = b * per, r1 = std::min(height, r0 + per);
    // With few rows the later bands are empty: 2 rows in 4 bands end after the second.
    if (r0 >= r1) break;
    // Each worker writes only its own rows of the shared buffer, which is not resized again while
    // they run.
    workers.emplace_back([=, this, &rgba] {
      RenderRows(position, rotation, tanY, width, height, r0, r1, frame, exposure, rgba.data());
    });
  }
  // The calling thread draws the first band itself, so one fewer thread is started than there are
  // bands.
  RenderRows(position, rotation, tanY, width, height, 0, std::min(height, per), frame, exposure, rgba.data());
  // The workers use this object and the caller's buffer, so all must finish before returning; a
  // thread destroyed unjoined would end the program.
  for (std::thread& w : workers) w.join();
}

}  // namespace eng::services
