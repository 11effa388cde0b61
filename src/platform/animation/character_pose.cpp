#include "platform/animation/character_pose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

Vec3 Mix(const Vec3& a, const Vec3& b, float w) {
    return a + (b - a) * std::clamp(w, 0.f, 1.f);
}

}  // namespace

CharacterPose CharacterPose::Evaluate(const PoseInputs& in, float sitDrop) {
    CharacterPose p;
    using P = PosePart;

    // Idle breathing: a slow rise of the chest and a slight sway of the arms.
    const float breath = std::sin(kTau * in.time / 3.2f);
    p.bodyOffset.y = 0.012f * breath;
    p[P::LeftArm] = {0, 0, -3 - 2 * breath};
    p[P::RightArm] = {0, 0, 3 + 2 * breath};
    p[P::Head] = {1.5f * breath, 0, 0};

    // Walk cycle: legs in opposition, arms against the legs, two bobs per stride.
    const float a = std::clamp(in.walkAmount, 0.f, 1.f);
    const float stride = std::sin(kTau * in.walkPhase);
    const float bob = std::abs(std::cos(kTau * in.walkPhase));
    p[P::LeftLeg] = {-32 * a * stride, 0, 0};
    p[P::RightLeg] = {32 * a * stride, 0, 0};
    p[P::LeftArm] = Mix(p[P::LeftArm], {28 * stride, 0, -4}, a);
    p[P::RightArm] = Mix(p[P::RightArm], {-28 * stride, 0, 4}, a);
    p[P::Body] = {6 * a, 4 * a * stride, 0};
    p.bodyOffset.y += 0.05f * a * bob;

    // Seated (a lounge chair, a taxi, a vehicle's seat): thighs forward, hands on the lap.
    const float sit = std::clamp(in.sitWeight, 0.f, 1.f);
    p[P::LeftLeg] = Mix(p[P::LeftLeg], {-88, 0, 0}, sit);
    p[P::RightLeg] = Mix(p[P::RightLeg], {-88, 0, 0}, sit);
    p[P::LeftArm] = Mix(p[P::LeftArm], {-35, 0, -4}, sit);
    p[P::RightArm] = Mix(p[P::RightArm], {-35, 0, 4}, sit);
    p[P::Body] = Mix(p[P::Body], {-4, 0, 0}, sit);
    p.rootOffset.y = -sitDrop * sit;

    // Carrying layer: both arms held out in front, a little inward.
    const float carry = std::clamp(in.carryWeight, 0.f, 1.f);
    p[P::LeftArm] = Mix(p[P::LeftArm], {-78, 8, -2}, carry);
    p[P::RightArm] = Mix(p[P::RightArm], {-78, -8, 2}, carry);

    // Take-item: one reach forward with the right arm and a small bow.
    if (in.takeItemProgress >= 0 && in.takeItemProgress <= 1) {
        const float reach = std::sin(std::numbers::pi_v<float> * in.takeItemProgress);
        p[P::RightArm] = Mix(p[P::RightArm], {-95, -10, 0}, reach);
        p[P::Body] = Mix(p[P::Body], {12, 0, 0}, reach);
        p[P::Head] = Mix(p[P::Head], {10, 0, 0}, reach);
    }

    // Wave: right arm raised, hand swinging side to side.
    const float wave = std::clamp(in.waveWeight, 0.f, 1.f);
    const float swing = std::sin(kTau * 2.5f * in.time);
    p[P::RightArm] = Mix(p[P::RightArm], {-160, 0, 25 * swing}, wave);
    p[P::Head] = Mix(p[P::Head], {-4, 8, 0}, wave);

    // Dance: arms up and alternating, hips swaying, a bounce on every beat.
    const float dance = std::clamp(in.danceWeight, 0.f, 1.f);
    const float beat = std::sin(kTau * 2 * in.time);
    const float sway = std::sin(kTau * in.time);
    p[P::LeftArm] = Mix(p[P::LeftArm], {-150 + 25 * beat, 0, -20 * sway}, dance);
    p[P::RightArm] = Mix(p[P::RightArm], {-150 - 25 * beat, 0, -20 * sway}, dance);
    p[P::LeftLeg] = Mix(p[P::LeftLeg], {-10 * std::max(beat, 0.f), 0, 4 * sway}, dance);
    p[P::RightLeg] = Mix(p[P::RightLeg], {10 * std::min(beat, 0.f), 0, 4 * sway}, dance);
    p[P::Body] = Mix(p[P::Body], {0, 10 * sway, 8 * sway}, dance);
    p[P::Head] = Mix(p[P::Head], {0, 0, -12 * sway}, dance);
    p.bodyOffset.y += 0.06f * dance * std::abs(beat);
    return p;
}

}  // namespace engine
