#pragma once
// ParticleBurst is the small particle effect for one-shot bursts (stars when the ball reaches its goal,
// sparks, puffs): Play throws `count` particles out from the object at once (or over `duration`), each
// flies with its own speed under gravity, shrinks and fades by the colour-over-life gradient, and dies
// after its lifetime. With `loop` it throws again every `duration` seconds, for decorations. Particles
// face the camera; their default look is a soft round dot, alpha blended. Random values come from the
// burst's own seed, so a burst looks the same every run. Owned by its game object.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Gradient.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace eng {

struct ParticleRange {
  float min = 0, max = 0;
};

class ParticleBurst : public Copyable<ParticleBurst, Renderer> {
 public:
  ParticleBurst();
  ParticleBurst(const ParticleBurst& other);

  // Settings (read when particles are thrown).
  int count = 24;
  float duration = 0.0f;  // seconds over which one burst is thrown (0: all at once); the loop period
  bool loop = false;
  bool playOnAwake = true;  // throws the first time the object is drawn live
  ParticleRange lifetime{0.6f, 1.0f};
  ParticleRange speed{1.5f, 3.0f};
  ParticleRange size{0.12f, 0.25f};
  float endSize = 0.2f;    // size at the end of life, as a share of the start size
  float gravity = 3.0f;    // units per second² downwards
  float drag = 0.5f;       // share of speed lost per second
  float spread = 180.0f;   // half angle of the cone around the object's up axis (180: every way)
  float radius = 0.0f;     // particles start anywhere in a ball of this radius
  bool worldSpace = true;  // particles stay where thrown when the object moves
  Color startColor{1, 1, 1, 1};
  Gradient colorOverLifetime;  // multiplies the start colour; age 0..1
  uint32_t seed = 1;

  void Play();
  /// Stops throwing; particles in flight finish.
  void Stop();
  /// Stops and removes every particle.
  void Clear();
  bool isPlaying() const { return m_playing; }
  /// Whether looping bursts keep throwing (an off-screen decoration pauses it).
  bool emissionEnabled() const { return m_emission; }
  void SetEmissionEnabled(bool e) { m_emission = e; }
  size_t particleCount() const { return m_particles.size(); }

  Bounds worldBounds() const override;
  /// A looping burst always has bounds around its emitter, so a decoration paused while off screen is
  /// seen again when the camera comes back to it.
  bool hasBounds() const override { return loop || !m_particles.empty(); }
  void CollectDraws(const RenderView& view, std::vector<DrawItem>& out) override;
  void PrepareFrame(float deltaTime) override;

  /// The soft round dot bursts draw with by default.
  static const std::shared_ptr<Texture>& DefaultDot();

 private:
  struct Particle {
    Vec3 position, velocity;
    float age, life, size;
  };
  float Random(ParticleRange r);
  void Emit(int n);

  std::vector<Particle> m_particles;
  bool m_playing = false;
  bool m_awoken = false;
  bool m_emission = true;
  float m_emitClock = 0;  // seconds into the current burst
  int m_emitted = 0;      // particles thrown in the current burst
  uint32_t m_rng = 1;
  std::shared_ptr<Mesh> m_mesh;
};

}  // namespace eng
