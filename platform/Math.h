/*
 * Does component-wise vector arithmetic, rotation by quaternion and a point-in-rectangle test on
 * small structs with public fields. The vector operators return new values, and += is built on +
 * in the same way. Rotate relies on Vector3::Cross, and Normalized on Magnitude. Equality compares
 * floats exactly, so results that differ only by rounding are unequal.
 */
#pragma once
// Small vector types for positions, scales, rotations and rays. Plain values, single precision.

#include <cmath>

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vector2&) const = default;
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  constexpr bool operator==(const Vector3&) const = default;
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  Vector3 Normalized() const {
    float m = Magnitude();
    // A vector too short to give a direction becomes zero instead of being divided by almost
    // nothing, so the result is either unit length or zero.
    return m > 1e-12f ? *this / m : Vector3{};
  }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // t is not clamped: from 0 to 10, t = 1.5 gives 15.
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
};

// Unit quaternion; identity by default.
struct Quaternion {
  float w = 1, x = 0, y = 0, z = 0;
  constexpr bool operator==(const Quaternion&) const = default;
  // In a * b the right operand acts first: (a * b).Rotate(v) matches a.Rotate(b.Rotate(v)), so
  // swapping the operands changes the result.
  Quaternion operator*(const Quaternion& q) const {
    return {w * q.w - x * q.x - y * q.y - z * q.z, w * q.x + x * q.w + y * q.z - z * q.y,
            w * q.y - x * q.z + y * q.w + z * q.x, w * q.z + x * q.y - y * q.x + z * q.w};
  }
  // Holds for unit quaternions only. A 90 degree turn about +y has w = y = 0.707; for v = (0, 0,
  // 1), t is (1.414, 0, 0) and the sum is (0, 0, 1) + (1, 0, 0) + (0, 0, -1), which is +x.
  Vector3 Rotate(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
  }
  // Negating the vector part gives the inverse only at unit length, as nothing is divided by the
  // squared length.
  Quaternion Inverse() const { return {w, -x, -y, -z}; }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  // Rotation that turns +z onto `forward` and keeps +y as close to `up` as possible.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = {0, 1, 0});
};

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
};

// Axis-aligned rectangle; (x, y) is the lower-left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  // All four edges count as inside, so two rectangles that share an edge both contain a point on
  // it.
  constexpr bool Contains(Vector2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  constexpr bool operator==(const Rect&) const = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
};
