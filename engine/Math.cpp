/*
 * Builds quaternions, stored with w first, either from an angle about an axis or from a direction
 * to face.
 */
#include <cmath>

#include "platform/Math.h"

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 a = axis.Normalized();
  // Half the angle, in radians: 90 degrees gives about 0.785, so w and the axis factor both come
  // out near 0.707.
  float half = degrees * 3.14159265358979f / 360.0f;
  float s = std::sin(half);
  return {std::cos(half), a.x * s, a.y * s, a.z * s};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0) return {};
  Vector3 r = Vector3::Cross(up, f).Normalized();
  // When `up` is parallel to `f` the cross product vanishes, so the z axis stands in for it, and
  // the x axis becomes the right vector if `f` lies along z as well.
  if (r.SqrMagnitude() == 0) r = Vector3::Cross({0, 0, 1}, f).Normalized();
  if (r.SqrMagnitude() == 0) r = {1, 0, 0};
  Vector3 u = Vector3::Cross(f, r);
  // Rotation matrix with columns r, u, f, turned into a quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by four times a component known to be large. A half turn about y has trace
  // -1 and m11 = 1, so it takes the m11 branch with s = 4 and y = 1, where the first branch would
  // divide by zero.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {0.25f * s, (m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {(m21 - m12) / s, 0.25f * s, (m01 + m10) / s, (m02 + m20) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m02 - m20) / s, (m01 + m10) / s, 0.25f * s, (m12 + m21) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m10 - m01) / s, (m02 + m20) / s, (m12 + m21) / s, 0.25f * s};
  }
  return q;
}
