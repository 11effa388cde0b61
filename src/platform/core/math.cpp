#include "platform/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat QuatFromEuler(const Vec3& e) {
    const Vec3 r = glm::radians(e);
    // Most poses leave an angle or two at zero; their factors are the
    // identity, which multiplies exactly, so skipping them changes nothing.
    Quat q = kIdentityQuat;
    if (r.y != 0) q = glm::angleAxis(r.y, kUp);
    if (r.x != 0) q = q * glm::angleAxis(r.x, kRight);
    if (r.z != 0) q = q * glm::angleAxis(r.z, kForward);
    return glm::normalize(q);
}

float WrapDegrees(float d) {
    d = std::fmod(d, 360.f);
    if (d < 0) d += 360.f;
    // fmod can hand back 360 - epsilon rounding to 360 after the add.
    return d >= 360.f ? 0.f : d;
}

Vec3 EulerFromQuat(const Quat& q) {
    // R = Ry * Rx * Rz; element (row, col) is m[col][row] in glm's layout.
    const Mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sx = std::clamp(-m[2][1], -1.f, 1.f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put all of the remaining turn into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    const Vec3 d = glm::degrees(Vec3(x, y, z));
    return {WrapDegrees(d.x), WrapDegrees(d.y), WrapDegrees(d.z)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return kIdentityQuat;
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along `up`: pick any right axis.
        r = glm::cross(std::abs(f.z) < 0.9f ? kForward : kRight, f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    Mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

float AngleBetween(const Quat& a, const Quat& b) {
    // atan2 of the relative rotation stays precise near zero, where acos of
    // the dot product loses most of its digits.
    const Quat r = glm::inverse(glm::normalize(a)) * glm::normalize(b);
    const float v = glm::length(Vec3(r.x, r.y, r.z));
    return glm::degrees(2.f * std::atan2(v, std::abs(r.w)));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float angle = AngleBetween(from, to);
    if (angle <= maxDegrees || angle < 1e-4f) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees, float& turnedDegrees) {
    const float angle = AngleBetween(from, to);
    if (angle <= maxDegrees || angle < 1e-4f) {
        turnedDegrees = angle;
        return to;
    }
    const Quat next = glm::slerp(from, to, maxDegrees / angle);
    turnedDegrees = AngleBetween(from, next);
    return next;
}

bool RotateTowardsBeyond(const Quat& from, const Quat& to, float maxDegrees, float minDegrees,
                         Quat& result) {
    const float angle = AngleBetween(from, to);
    if (angle <= maxDegrees || angle < 1e-4f) {
        if (!(angle > minDegrees)) return false;
        result = to;
        return true;
    }
    const Quat next = glm::slerp(from, to, maxDegrees / angle);
    // A held step turns by maxDegrees to within a few millionths of a
    // degree; a hundredth of a degree is margin enough. (A NaN angle is
    // measured, and fails.)
    constexpr float kSureMargin = 1e-2f;
    const bool sure = angle > maxDegrees && maxDegrees > minDegrees + kSureMargin;
    if (!sure && !(AngleBetween(from, next) > minDegrees)) return false;
    result = next;
    return true;
}

}  // namespace engine
