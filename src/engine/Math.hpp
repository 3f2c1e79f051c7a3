/*
 * Defines plain value types whose operators return new values, apart from the compound assignments
 * and the element accessors that return references. Angles cross the interface in degrees and
 * become radians only around the trigonometric calls. Quat's rotation and inverse formulas assume
 * unit length, which AngleAxis gives for a non-zero axis and Normalized restores after drift. Mat4
 * turns position, rotation and scale into one transform for points and directions. Equality
 * operators compare exactly, so computed floats are better compared with Approximately.
 */
#pragma once
// Small vector, quaternion and matrix types for the scene, physics and renderer.
// Left-handed, y up, z forward (the track runs along +z away from the tanks).
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // Doesn't check for a zero divisor; Normalized tests the length before it divides.
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrLength() const { return x * x + y * y; }
  Vec2 Normalized() const {
    float l = Length();
    // A vector too short to have a direction becomes zero instead of NaN, so the result isn't
    // always of unit length.
    return l > 1e-12f ? *this / l : Vec2{};
  }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  // Indices aren't checked: anything other than 0 or 1 reaches z.
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  Vec3 Normalized() const {
    float l = Length();
    return l > 1e-12f ? *this / l : Vec3{};
  }
  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters, since swapping the arguments flips the sign. Up crossed with Forward gives
  // Right, the order LookRotation relies on.
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  // t isn't clamped, so values outside [0, 1] run past the ends.
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static Vec3 Min(Vec3 a, Vec3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
  }
  static Vec3 Max(Vec3 a, Vec3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
  }
  // Lands exactly on the target when it is within maxDelta, so repeated steps never overshoot or
  // jitter: from 0 to 10 along x in steps of 3 goes 3, 6, 9, 10. The test for a tiny length keeps
  // the division below away from zero.
  static Vec3 MoveTowards(Vec3 from, Vec3 to, float maxDelta) {
    Vec3 d = to - from;
    float l = d.Length();
    if (l <= maxDelta || l < 1e-9f) return to;
    return from + d / l * maxDelta;
  }
  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Down() { return {0, -1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Back() { return {0, 0, -1}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Left() { return {-1, 0, 0}; }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

// w defaults to 0, which makes Mat4::Multiply ignore translation; MultiplyPoint passes 1 to
// include it.
struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
};

// RGBA colour, components in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  // Scales brightness only: alpha is kept, and the result isn't clamped to 1.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a}; }
  static constexpr Color Lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  // Takes red from bits 16 to 23, green from 8 to 15 and blue from the lowest 8; the top byte is
  // ignored, so alpha must be passed separately. 0xFF8000 gives 1, 128 / 255 (about 0.502) and 0.
  static constexpr Color FromRgb(std::uint32_t rgb, float a = 1) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat Identity() { return {}; }
  constexpr bool operator==(const Quat&) const = default;

  // The combined rotation applies q first, then this one. Swapping the factors generally gives
  // another rotation.
  constexpr Quat operator*(Quat q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  // Rotates v with two cross products instead of building a matrix; correct for unit quaternions
  // only. A 90 degree turn about Up takes (0, 0, 1) to (1, 0, 0): t * w adds (1, 0, 0) and the
  // last term cancels the old z.
  Vec3 operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
  }
  constexpr Quat Inverse() const { return {-x, -y, -z, w}; }  // unit quaternions only
  Quat Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    // A quaternion of almost no length falls back to no rotation.
    return l > 1e-12f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
  }
  // The axis may have any length but zero. The half angle is what a quaternion stores: 90 degrees
  // about Up gives about (0, 0.707, 0, 0.707).
  static Quat AngleAxis(float degrees, Vec3 axis) {
    Vec3 a = axis.Normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
  }
  // Rotation by z, then x, then y degrees (the usual editor order).
  static Quat Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) *
           AngleAxis(zDeg, Vec3::Forward());
  }
  static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
  Vec3 EulerAngles() const;
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
  static float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static Quat Slerp(Quat a, Quat b, float t);
  // The angle between two unit rotations, from 0 to 180 degrees. The absolute value treats q and
  // -q as equal, and the cap at 1 keeps a rounding excess from making acos return NaN.
  static float Angle(Quat a, Quat b) {
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
  }
};

// Column-major 4x4 matrix: m[col * 4 + row].
struct Mat4 {
  // A new matrix is the identity, not zero. Perspective has to clear it first, and Inverse returns
  // it untouched for a singular matrix.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Row comes first in the call although columns are stored together: At(0, 3), the x translation,
  // is m[12].
  float& At(int row, int col) { return m[col * 4 + row]; }
  float At(int row, int col) const { return m[col * 4 + row]; }
  static Mat4 Identity() { return {}; }
  static Mat4 TRS(Vec3 t, Quat q, Vec3 s);
  static Mat4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);
  Mat4 operator*(const Mat4& o) const;
  Vec3 MultiplyPoint(Vec3 p) const;  // with perspective divide
  Vec3 MultiplyPoint3x4(Vec3 p) const;
  Vec3 MultiplyVector(Vec3 v) const;
  Vec4 Multiply(Vec4 v) const;
  Mat4 Inverse() const;
};

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// The result isn't clamped: 25 between 10 and 20 gives 1.5. An empty range gives 0 instead of
// dividing by zero.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : (v - a) / (b - a); }
// Expects maxDelta to be zero or more; a negative one steps away from the target.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// The tolerance is 1e-6 for values up to 1 in size and grows with the larger one beyond that, so
// near 1000 it is about 0.001.
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

}  // namespace engine
