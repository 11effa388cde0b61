#pragma once
// The engine's maths vocabulary: glm types under short names, plus the
// conversions the engine's conventions need.
//
// World conventions: left-handed, +x right, +y up, +z forward; angles in the
// API are degrees; Euler angles (x, y, z) compose as roll about z first, then
// pitch about x, then yaw about y (q = yaw * pitch * roll). Yaw 0 faces +z and
// positive yaw turns +z toward +x. The numbers are those of glm's rotation
// formulas; only the renderer cares about handedness.

#include <cstdint>

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

// Linear RGBA, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    friend bool operator==(const Color&, const Color&) = default;
    Vec4 ToVec4() const { return {r, g, b, a}; }
    static Color FromVec4(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
    static Color Lerp(const Color& a, const Color& b, float t) {
        return FromVec4(glm::mix(a.ToVec4(), b.ToVec4(), t));
    }
};

// RGBA with a byte per channel, 0..255; what a texture stores.
struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    friend bool operator==(const Color32&, const Color32&) = default;
};

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline const Quat kIdentityQuat{1, 0, 0, 0};

// Rotation from Euler angles in degrees (z, then x, then y).
Quat QuatFromEuler(const Vec3& eulerDegrees);
// Euler angles in degrees, each in [0, 360), of a rotation; inverse of QuatFromEuler.
Vec3 EulerFromQuat(const Quat& q);
// Rotation whose +z points along `forward` with +y as close to `up` as possible.
// A zero `forward` gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
// Angle in degrees between two rotations.
float AngleBetween(const Quat& a, const Quat& b);
// Rotates `from` toward `to` by at most `maxDegrees`.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// The same, also giving AngleBetween(from, result) (found without a second
// measurement when the turn reaches `to`).
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees, float& turnedDegrees);
// The same step into `result` when it turns by more than `minDegrees`
// (AngleBetween(from, step) > minDegrees); false, `result` untouched,
// otherwise. A step held to a `maxDegrees` well above `minDegrees` is not
// measured again: rounding puts it nowhere near `minDegrees`.
bool RotateTowardsBeyond(const Quat& from, const Quat& to, float maxDegrees, float minDegrees,
                         Quat& result);
// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float degrees);

}  // namespace engine
