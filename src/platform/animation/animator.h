#pragma once
// Animator: a behaviour that holds named animation parameters (bool, float,
// int, trigger) and layer weights, and from them poses a character built
// from primitives. There are no imported clips: every frame, in the late
// step, it advances its pose inputs by the frame's game time; before a
// picture is gathered (OnPrepareDraw) it applies CharacterPose::Evaluate of
// those inputs to the character's parts. The pose is a pure function of the
// inputs, so a figure posed only when drawn looks exactly as one posed every
// frame, and a run that draws nothing (headless) never poses: the parts'
// transforms are for drawing only, and game code reads none of them.
//
// Parts are found by name among the descendants of this object (or of the
// child named by `model`) when the behaviour starts:
//   "Body", "Head", "LeftArm", "RightArm", "LeftLeg", "RightLeg".
// A missing part is skipped. Each part's origin should be its joint
// (shoulder, hip, neck) with its mesh as a child hanging below, so that a
// rotation swings the limb. The Animator refers to the parts through
// handles and owns nothing but its parameters.
//
// Which parameter means what is set per Animator (fields below); the
// defaults are the names the game's characters use:
//   float `speedParameter` ("Locomotion") scales the walk cycle;
//   bool `walkParameter` ("Walk") walks at speed 1;
//   bool `sitParameter` ("Sit") and bool `drivingParameter` ("Driving") sit;
//   bool `waveParameter` ("Wave") starts a wave that lasts at least `waveSeconds`;
//   trigger `danceTrigger` ("Dance") dances until the character moves or sits;
//   trigger `takeItemTrigger` ("TakeItem") plays one short take-item gesture;
//   layer `carryLayer` (1): its weight blends the arms forward to carry.
// A trigger is consumed when the pose uses it; a trigger that means nothing
// to this Animator stays set until ResetTrigger. The names are read when the
// pose inputs first advance (and again by Rebind), so that a frame's advance
// finds its parameters without hashing a name.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/character_pose.h"
#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/object_handle.h"

namespace engine {

class Animator : public ComponentOf<Animator, Behaviour> {
public:
    static constexpr std::string_view kTypeName = "Animator";
    static constexpr int kLayerCount = 4;
    static constexpr std::array<std::string_view, kPosePartCount> kPartNames = {
        "Body", "Head", "LeftArm", "RightArm", "LeftLeg", "RightLeg"};

    // Parameter names, set per Animator.
    std::string speedParameter = "Locomotion";
    std::string walkParameter = "Walk";
    std::string sitParameter = "Sit";
    std::string drivingParameter = "Driving";
    std::string waveParameter = "Wave";
    std::string danceTrigger = "Dance";
    std::string takeItemTrigger = "TakeItem";
    // Child path under which the parts are looked for; empty: this object.
    std::string model;
    int carryLayer = 1;
    // Walk cycles per second at speed 1.
    float strideRate = 1.6f;
    // Seconds for a pose to blend fully in or out.
    float blendSeconds = 0.2f;
    float takeItemSeconds = 0.8f;
    float waveSeconds = 1.2f;
    // Seconds a dance lasts; 0 dances until the character moves or sits.
    float danceSeconds = 0;
    // How far the figure sinks when seated.
    float sitDrop = 0.4f;

    Animator();
    // A copy carries settings and parameters, not the bound parts.
    Animator(const Animator& other);

    // A stable id for a parameter name (the same name always gives the same id).
    static int ParameterId(std::string_view name);

    void SetBool(std::string_view name, bool value) { SetBool(ParameterId(name), value, name); }
    void SetBool(int id, bool value) { SetBool(id, value, {}); }
    bool GetBool(std::string_view name) const { return GetBool(ParameterId(name)); }
    bool GetBool(int id) const;
    void SetFloat(std::string_view name, float value) { SetFloat(ParameterId(name), value, name); }
    void SetFloat(int id, float value) { SetFloat(id, value, {}); }
    float GetFloat(std::string_view name) const { return GetFloat(ParameterId(name)); }
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    // Whether the trigger is set and not yet consumed.
    bool GetTrigger(std::string_view name) const;

    // Layer 0 is the base (always 1); layer `carryLayer` carries. Weights clamp to 0..1.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    // Moves the pose inputs on by `dt` seconds; the late step calls it with
    // the frame's game delta. The parts keep their pose until Pose().
    void Advance(float dt);
    const PoseInputs& inputs() const { return inputs_; }
    // The pose of the current inputs.
    CharacterPose pose() const { return CharacterPose::Evaluate(inputs_, sitDrop); }
    // Puts the parts in the pose of the current inputs (at once when they
    // already are); OnPrepareDraw calls it.
    void Pose();
    // The bound part object, or null (missing, or not bound yet).
    SceneObject* part(PosePart which) const;
    // Finds the parts again (after the model changed) and reads the
    // parameter names again.
    void Rebind();
    int boundPartCount() const;

    void OnStart() override;
    void OnLateUpdate() override;
    void OnPrepareDraw() override;

    static void DeclareFields(Fields<Animator>& f);

private:
    enum class Kind : uint8_t { Bool, Float, Int, Trigger };
    struct Parameter {
        int id;
        Kind kind;
        float value;
        std::string name;
    };
    // What the pose reads, each from the parameter its name field names.
    enum Role : uint8_t { kSpeed, kWalk, kSit, kDriving, kWave, kDance, kTakeItem, kRoleCount };
    struct Part {
        ObjectHandle object;
        Vec3 restPosition{0};
        Quat restRotation{kIdentityQuat};
        bool underBody = false;
    };

    Parameter* Find(int id);
    const Parameter* Find(int id) const;
    void Set(int id, Kind kind, float value, std::string_view name);
    void SetBool(int id, bool value, std::string_view name);
    void SetFloat(int id, float value, std::string_view name);
    void Apply(const CharacterPose& pose);
    // Hashes the roles' names and finds their parameters.
    void FindRoles();
    // The role's parameter, read as GetFloat and GetBool read one; ConsumeRole
    // clears a set trigger and is true when it was set.
    float RoleFloat(Role role) const;
    bool RoleBool(Role role) const;
    bool ConsumeRole(Role role);

    // What every frame's advance reads and writes, kept together (after the
    // settings above) so that a crowd's advance touches few cache lines.
    std::vector<Parameter> parameters_;
    std::array<float, kLayerCount> layers_{};
    // Per role: the index of its parameter in parameters_ (-1 while there is
    // none), and below the id of its name; valid while rolesFound_.
    std::array<int, kRoleCount> roleSlots_{};
    bool rolesFound_ = false;
    bool posed_ = false;  // the parts show the pose of inputs_
    bool dancing_ = false;
    PoseInputs inputs_;
    float danceStarted_ = 0;
    float waveUntil_ = -1;
    float takeItemStarted_ = -1;

    std::array<int, kRoleCount> roleIds_{};
    std::array<Part, kPosePartCount> parts_{};
    bool bound_ = false;
};

}  // namespace engine
