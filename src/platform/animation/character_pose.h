#pragma once
// CharacterPose: the procedural pose of a character built from primitives,
// computed as a pure function of a few inputs (time, walk phase, blend
// weights), so the same inputs always give the same pose. The Animator
// keeps those inputs up to date from its parameters and applies the result
// to the character's parts.
//
// Angles are Euler degrees relative to each part's rest pose, in the
// engine's convention (x pitch, y yaw, z roll). A limb's origin is its
// joint (shoulder, hip) with the limb hanging down -y, so a negative pitch
// swings it forward (+z).

#include <array>

#include "platform/core/math.h"

namespace engine {

enum class PosePart { Body, Head, LeftArm, RightArm, LeftLeg, RightLeg };
inline constexpr int kPosePartCount = 6;

struct PoseInputs {
    float time = 0;         // seconds; drives breathing and looping gestures
    float walkPhase = 0;    // walk cycles so far (only the fraction matters)
    float walkAmount = 0;   // 0 standing .. 1 full stride
    float sitWeight = 0;    // 0 standing .. 1 seated (also driving)
    float carryWeight = 0;  // carrying layer: arms held forward
    float danceWeight = 0;
    float waveWeight = 0;
    float takeItemProgress = -1;  // 0..1 through the take-item gesture; <0 when not playing
};

struct CharacterPose {
    std::array<Vec3, kPosePartCount> euler{};  // per PosePart
    Vec3 bodyOffset{0};                        // bob and sway of the upper body
    Vec3 rootOffset{0};                        // whole-figure offset (lowering onto a seat)

    const Vec3& operator[](PosePart p) const { return euler[static_cast<int>(p)]; }
    Vec3& operator[](PosePart p) { return euler[static_cast<int>(p)]; }

    // The pose for these inputs; `sitDrop` is how far a seated figure sinks.
    static CharacterPose Evaluate(const PoseInputs& in, float sitDrop = 0.4f);
};

}  // namespace engine
