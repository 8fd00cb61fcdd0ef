#pragma once
// Vectors, quaternions and matrices for the world's conventions: left-handed, y up, +z forward, angles in
// degrees. Euler(x, y, z) = Ry(y) * Rx(x) * Rz(z): z is applied first, yaw last.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kRight{1, 0, 0};

inline Quat Identity() {
  return Quat(1, 0, 0, 0);
}
/// Rotation of `degrees` about `axis` (normalised here), by the left-handed rule of the world.
Quat AngleAxis(float degrees, Vec3 axis);
/// Ry(y) * Rx(x) * Rz(z), degrees.
Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) {
  return Euler(Vec3(x, y, z));
}
/// Reads a rotation back as Euler degrees, each in [0, 360); x is taken from [-90, 90] before wrapping.
Vec3 ToEuler(const Quat& q);
/// z = forward, x = cross(up, forward), y = cross(forward, x). Identity for a zero forward.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);
/// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);
/// Rotates `from` towards `to` along the shortest arc; t in [0, 1].
Quat Slerp(const Quat& from, const Quat& to, float t);
/// A rotation that turns direction `from` onto `to`.
Quat FromToRotation(Vec3 from, Vec3 to);
/// Wraps an angle to [0, 360).
float WrapAngle(float degrees);
/// Signed difference b - a wrapped to (-180, 180].
float DeltaAngle(float a, float b);
float Clamp01(float v);
float Lerp(float a, float b, float t);
float InverseLerp(float a, float b, float v);
/// Moves towards target by at most maxDelta.
float MoveTowards(float current, float target, float maxDelta);
Color Lerp(const Color& a, const Color& b, float t);
bool Approximately(float a, float b, float eps = 1e-5f);

}  // namespace math
}  // namespace eng
