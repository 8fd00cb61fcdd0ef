/*
 * Simulates a burst of particles on the CPU and draws it as one mesh of camera-facing quads.
 * PrepareFrame moves the living particles, drops the expired ones and then emits what the clock
 * calls for; CollectDraws rebuilds the mesh from them for each view. Positions are kept in world
 * or in local space as worldSpace says, and that flag is read again in Emit, worldBounds and
 * CollectDraws, which must agree on it.
 */
#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace eng {

const std::shared_ptr<Texture>& ParticleBurst::DefaultDot() {
  // Built on first use and then shared by all bursts with the default material.
  static const std::shared_ptr<Texture> dot = [] {
    constexpr int n = 32;
    auto t = std::make_shared<Texture>(n, n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Pixel centres mapped to -1..1: x = 0 gives 0.5 / 32 * 2 - 1 = -0.96875.
        const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float a = math::Clamp01(1.0f - r);
        // A smooth step from the rim (a = 0) to the middle (a = 1), flat at both ends so no edge
        // shows; halfway it is 0.25 * 2 = 0.5.
        t->SetPixel(x, y, Color{1, 1, 1, a * a * (3 - 2 * a)});
      }
    t->SetName("particle dot");
    return t;
  }();
  return dot;
}

ParticleBurst::ParticleBurst() : m_mesh(std::make_shared<Mesh>()) {
  auto m = std::make_shared<Material>("Particles/Alpha Blended");
  m->SetMainTexture(DefaultDot());
  SetSharedMaterial(std::move(m));
  // White throughout, opaque up to 60% of the life, then fading to nothing.
  colorOverLifetime = Gradient({{Color{1, 1, 1, 1}, 0}}, {{1, 0}, {1, 0.6f}, {0, 1}});
}

// Settings are copied, but living particles, the clock and the play state are not. The mesh is the
// copy's own because CollectDraws overwrites it.
ParticleBurst::ParticleBurst(const ParticleBurst& o)
    : Copyable(o),
      count(o.count),
      duration(o.duration),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      lifetime(o.lifetime),
      speed(o.speed),
      size(o.size),
      endSize(o.endSize),
      gravity(o.gravity),
      drag(o.drag),
      spread(o.spread),
      radius(o.radius),
      worldSpace(o.worldSpace),
      startColor(o.startColor),
      colorOverLifetime(o.colorOverLifetime),
      seed(o.seed),
      m_emission(o.m_emission),
      m_mesh(std::make_shared<Mesh>()) {}

float ParticleBurst::Random(ParticleRange r) {
  // xorshift32: small, fast and the same everywhere.
  m_rng ^= m_rng << 13;
  m_rng ^= m_rng >> 17;
  m_rng ^= m_rng << 5;
  // The low 24 bits fit a float exactly, so u lies in 0..1 without reaching 1.
  const float u = static_cast<float>(m_rng & 0xFFFFFF) / static_cast<float>(0x1000000);
  return r.min + (r.max - r.min) * u;
}

void ParticleBurst::Play() {
  m_awoken = true;
  m_playing = true;
  m_emitClock = 0;
  m_emitted = 0;
  // Xorshift never leaves zero, so a zero seed becomes 1. Restarting from the seed repeats the
  // same draws; particles still alive are kept.
  m_rng = seed ? seed : 1;
}

void ParticleBurst::Stop() {
  // Only emission ends; PrepareFrame goes on ageing the living particles. Clear removes them at
  // once.
  m_playing = false;
}

void ParticleBurst::Clear() {
  m_playing = false;
  m_particles.clear();
}

void ParticleBurst::Emit(int n) {
  if (!transform()) return;
  const Mat4& toWorld = transform()->localToWorldMatrix();
  const Vec3 origin = worldSpace ? Vec3(toWorld[3]) : Vec3(0.0f);
  // A spread of 0 gives 1, straight up; 180 gives -1, the whole sphere.
  const float cosSpread = std::cos(std::clamp(spread, 0.0f, 180.0f) * math::kDeg2Rad);
  for (int i = 0; i < n; ++i) {
    // A direction in the cone around local up: cos of the angle uniform between cosSpread and 1.
    const float c = Random({cosSpread, 1.0f});
    // Rounding may push 1 - c * c just below zero, which would make the root NaN.
    const float s = std::sqrt(std::max(0.0f, 1 - c * c));
    const float phi = Random({0.0f, 2 * math::kPi});
    Vec3 dir(s * std::cos(phi), c, s * std::sin(phi));
    Vec3 offset = dir * Random({0.0f, radius});
    if (worldSpace) {
      // The tiny vector keeps normalize from dividing by zero under a zero scale. Normalising
      // frees the speed from the object's scale, while the offset below still follows it.
      dir = glm::normalize(Vec3(toWorld * Vec4(dir, 0.0f)) + Vec3(1e-9f));
      offset = Vec3(toWorld * Vec4(offset, 0.0f));
    }
    Particle p;
    p.position = origin + offset;
    p.velocity = dir * Random(speed);
    p.age = 0;
    // The lower limit keeps age / life in CollectDraws from dividing by zero.
    p.life = std::max(0.01f, Random(lifetime));
    p.size = Random(size);
    m_particles.push_back(p);
  }
}

void ParticleBurst::PrepareFrame(float dt) {
  if (!m_awoken) {
    // Play sets this flag as well, so a burst started by hand before its first frame is not
    // started again here.
    m_awoken = true;
    if (playOnAwake) Play();
  }
  dt = std::max(0.0f, dt);
  for (Particle& p : m_particles) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    // The floor at 0 stops a particle in a long step instead of turning it round: drag 5 and dt
    // 0.3 would give -0.5.
    p.velocity *= std::max(0.0f, 1.0f - drag * dt);
    p.position += p.velocity * dt;
  }
  std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.life; });
  if (!m_playing) return;
  m_emitClock += dt;
  // The number due by now, rounded up: count 10 over 1 s at 0.25 s gives 3, so with 2 already out
  // one more is emitted. Without a duration all are due at once.
  const int target =
      duration <= 0 ? count : std::min(count, static_cast<int>(std::ceil(count * m_emitClock / duration)));
  if (m_emission && target > m_emitted) Emit(target - m_emitted);
  // Counted even while m_emission is off, so a silent burst still runs to its end.
  m_emitted = std::max(m_emitted, target);
  if (m_emitted >= count) {
    // Rounding up reaches the count before the duration is over (10 of 10 just past 0.9 s of 1 s),
    // so a loop waits for the clock as well.
    if (loop && (duration <= 0 || m_emitClock >= duration)) {
      m_emitClock = 0;
      m_emitted = 0;
    } else if (!loop) {
      m_playing = false;
    }
  }
}

Bounds ParticleBurst::worldBounds() const {
  const Mat4 toWorld = worldSpace ? Mat4(1.0f) : transform()->localToWorldMatrix();
  // Starts from a box around the object, so the bounds are usable before any particle exists.
  Bounds b{Vec3(transform()->localToWorldMatrix()[3]), Vec3(radius + size.max)};
  float big = 0;
  for (const Particle& p : m_particles) {
    b.Encapsulate(Vec3(toWorld * Vec4(p.position, 1.0f)));
    big = std::max(big, p.size);
  }
  // Encapsulate took in only the centres, and the quads reach beyond them.
  b.extents += Vec3(big);
  return b;
}

void ParticleBurst::CollectDraws(const RenderView& view, std::vector<DrawItem>& out) {
  const Material* m = MaterialAt(0);
  if (!m || m_particles.empty()) return;
  const Mat4 toWorld = worldSpace ? Mat4(1.0f) : transform()->localToWorldMatrix();
  // The camera's own right and up axes, so every particle faces it squarely.
  const Vec3 right(view.view[0][0], view.view[1][0], view.view[2][0]);
  const Vec3 up(view.view[0][1], view.view[1][1], view.view[2][1]);
  std::vector<Vec3> pos;
  std::vector<Vec2> uv;
  std::vector<Color32> col;
  std::vector<uint32_t> idx;
  pos.reserve(m_particles.size() * 4);
  for (const Particle& p : m_particles) {
    const float t = p.age / p.life;
    // Half the edge, as the corners lie s to each side: size 0.2 with endSize 0.5 at half its life
    // gives 0.2 * 0.75 * 0.5 = 0.075.
    const float s = p.size * math::Lerp(1.0f, endSize, t) * 0.5f;
    const Vec3 c = Vec3(toWorld * Vec4(p.position, 1.0f));
    const Color g = colorOverLifetime.Evaluate(t);
    const Color32 k =
        Color32::From(Color{startColor.r * g.r, startColor.g * g.g, startColor.b * g.b, startColor.a * g.a});
    // Taken before the corners are added: the third particle starts at 8 and draws 8, 9, 10 and 8,
    // 10, 11.
    const auto base = static_cast<uint32_t>(pos.size());
    pos.insert(pos.end(), {c - right * s - up * s, c - right * s + up * s, c + right * s + up * s,
                           c + right * s - up * s});
    uv.insert(uv.end(), {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)});
    col.insert(col.end(), {k, k, k, k});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  // Positions go first because the normals below are sized by vertexCount.
  m_mesh->SetPositions(std::move(pos));
  m_mesh->SetNormals(std::vector<Vec3>(m_mesh->vertexCount(), -view.forward));
  m_mesh->SetUvs(std::move(uv));
  m_mesh->SetColors(std::move(col));
  m_mesh->SetIndices(std::move(idx));
  DrawItem d;
  d.mesh = m_mesh.get();
  d.material = m;
  d.queue = m->renderQueue();
  d.sortingOrder = sortingOrder();
  // The burst is sorted as a whole by the centre of its bounds; its particles keep their order in
  // the list.
  const Vec3 center = worldBounds().center;
  d.distance = view.orthographic ? glm::dot(center - view.position, view.forward)
                                 : glm::length(center - view.position);
  d.renderer = this;
  d.twoSided = true;
  out.push_back(d);
}

}  // namespace eng
