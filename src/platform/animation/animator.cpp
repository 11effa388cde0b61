/*
 * Poses a jointed figure in code from named parameters and layer weights. Setters store values by
 * hashed name; OnLateUpdate calls Advance, which turns them into the phases, weights and times in
 * inputs_. Before drawing, Pose applies the resulting pose once to the child objects that Rebind
 * found by name. Seven parameters have a role in the motion and are reached through cached indices
 * into parameters_, so entries may be added there but not removed or reordered while the cache is
 * in use.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace engine {
namespace {

// Depth first, so a child's whole subtree is searched before its next sibling, and the first of
// several equal names wins. The root itself is not tested.
SceneObject* FindDescendant(SceneObject& root, std::string_view name) {
    for (int i = 0; i < root.childCount(); ++i) {
        SceneObject& c = root.child(i);
        if (c.name() == name) return &c;
        if (SceneObject* deeper = FindDescendant(c, name)) return deeper;
    }
    return nullptr;
}

bool IsUnder(const SceneObject* o, const SceneObject* ancestor) {
    // Starts at the parent, so an object is not under itself; a null object or ancestor gives
    // false.
    for (const SceneObject* p = o ? o->parent() : nullptr; p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

// Moves `value` toward `target` by at most `step`.
float Approach(float value, float target, float step) {
    // The min and max stop at the target: 0.9 towards 1 with a step of 0.25 gives 1, not 1.15.
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

}  // namespace

Animator::Animator() {
    // The base layer has full weight, and SetLayerWeight refuses to change it.
    layers_[0] = 1;
}

// Parameters and layer weights are copied, but not the bound parts, whose handles refer to the
// other figure's objects.
Animator::Animator(const Animator& other)
    : ComponentOf(other),
      speedParameter(other.speedParameter),
      walkParameter(other.walkParameter),
      sitParameter(other.sitParameter),
      drivingParameter(other.drivingParameter),
      waveParameter(other.waveParameter),
      danceTrigger(other.danceTrigger),
      takeItemTrigger(other.takeItemTrigger),
      model(other.model),
      carryLayer(other.carryLayer),
      strideRate(other.strideRate),
      blendSeconds(other.blendSeconds),
      takeItemSeconds(other.takeItemSeconds),
      waveSeconds(other.waveSeconds),
      danceSeconds(other.danceSeconds),
      sitDrop(other.sitDrop),
      parameters_(other.parameters_),
      layers_(other.layers_) {}

void Animator::DeclareFields(Fields<Animator>& f) {
    f.Field("speedParameter", &Animator::speedParameter)
        .Field("walkParameter", &Animator::walkParameter)
        .Field("sitParameter", &Animator::sitParameter)
        .Field("drivingParameter", &Animator::drivingParameter)
        .Field("waveParameter", &Animator::waveParameter)
        .Field("danceTrigger", &Animator::danceTrigger)
        .Field("takeItemTrigger", &Animator::takeItemTrigger)
        .Field("carryLayer", &Animator::carryLayer)
        .Field("model", &Animator::model)
        .Field("strideRate", &Animator::strideRate)
        .Field("blendSeconds", &Animator::blendSeconds)
        .Field("takeItemSeconds", &Animator::takeItemSeconds)
        .Field("waveSeconds", &Animator::waveSeconds)
        .Field("danceSeconds", &Animator::danceSeconds)
        .Field("sitDrop", &Animator::sitDrop);
}

int Animator::ParameterId(std::string_view name) {
    // FNV-1a: stable across runs and builds, so ids can be kept in statics.
    uint32_t h = 2166136261u;
    for (char c : name) {
        // Without the cast a signed char of 0x80 or more would be sign-extended and give another
        // id than on platforms where char is unsigned.
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// The pointer holds only until Set adds a parameter, which may move the storage; the role slots
// keep indices for that reason.
Animator::Parameter* Animator::Find(int id) {
    for (Parameter& p : parameters_)
        if (p.id == id) return &p;
    return nullptr;
}

const Animator::Parameter* Animator::Find(int id) const {
    return const_cast<Animator*>(this)->Find(id);
}

void Animator::Set(int id, Kind kind, float value, std::string_view name) {
    if (Parameter* p = Find(id)) {
        if (p->kind != kind) {
            // Indexed by the Kind value, so the words have to stay in that enum's order.
            static constexpr const char* kKinds[] = {"bool", "float", "int", "trigger"};
            LogWarning("Animator on '" + object().path() + "': parameter '" + p->name + "' is a " +
                       kKinds[static_cast<int>(p->kind)] + " but was set as a " +
                       kKinds[static_cast<int>(kind)] + "; use one kind per parameter name");
            p->kind = kind;
        }
        p->value = value;
        // A parameter first set by id alone has no name; a later call that brings one fills it in
        // for the messages.
        if (p->name.empty()) p->name = name;
        return;
    }
    parameters_.push_back({id, kind, value, std::string(name)});
    // A role looked up before its parameter existed has slot -1 and would stay unread. If this is
    // the fourth parameter, the slot becomes 3. All roles are checked, as two may share a name.
    if (rolesFound_)
        for (int r = 0; r < kRoleCount; ++r)
            if (roleIds_[static_cast<size_t>(r)] == id)
                roleSlots_[static_cast<size_t>(r)] = static_cast<int>(parameters_.size()) - 1;
}

void Animator::FindRoles() {
    // The order has to match the Role values, which index roleIds_ and roleSlots_.
    const std::string* names[kRoleCount] = {&speedParameter, &walkParameter, &sitParameter,
                                            &drivingParameter, &waveParameter, &danceTrigger,
                                            &takeItemTrigger};
    for (size_t r = 0; r < kRoleCount; ++r) {
        roleIds_[r] = ParameterId(*names[r]);
        const Parameter* p = Find(roleIds_[r]);
        roleSlots_[r] = p ? static_cast<int>(p - parameters_.data()) : -1;
    }
    rolesFound_ = true;
}

float Animator::RoleFloat(Role role) const {
    const int slot = roleSlots_[role];
    return slot >= 0 ? parameters_[static_cast<size_t>(slot)].value : 0.f;
}

bool Animator::RoleBool(Role role) const {
    const int slot = roleSlots_[role];
    if (slot < 0) return false;
    const Parameter& p = parameters_[static_cast<size_t>(slot)];
    // A float or int other than 0 counts as true; a trigger does not, as it is meant for
    // ConsumeRole.
    return p.kind != Kind::Trigger && p.value != 0;
}

// Reading clears the trigger, so it acts once, and several SetTrigger calls before the next
// Advance count as one.
bool Animator::ConsumeRole(Role role) {
    const int slot = roleSlots_[role];
    if (slot < 0) return false;
    Parameter& p = parameters_[static_cast<size_t>(slot)];
    if (p.kind != Kind::Trigger || p.value == 0) return false;
    p.value = 0;
    return true;
}

void Animator::SetBool(int id, bool value, std::string_view name) {
    Set(id, Kind::Bool, value ? 1.f : 0.f, name);
}
void Animator::SetFloat(int id, float value, std::string_view name) {
    Set(id, Kind::Float, value, name);
}
bool Animator::GetBool(int id) const {
    const Parameter* p = Find(id);
    return p && p->kind != Kind::Trigger && p->value != 0;
}
float Animator::GetFloat(int id) const {
    const Parameter* p = Find(id);
    return p ? p->value : 0.f;
}
void Animator::SetInteger(std::string_view name, int value) {
    Set(ParameterId(name), Kind::Int, static_cast<float>(value), name);
}
int Animator::GetInteger(std::string_view name) const {
    // Integers are stored as floats, exact up to 16,777,216.
    return static_cast<int>(std::lround(GetFloat(ParameterId(name))));
}
void Animator::SetTrigger(std::string_view name) {
    Set(ParameterId(name), Kind::Trigger, 1, name);
}
void Animator::SetTrigger(int id) {
    Set(id, Kind::Trigger, 1, {});
}
void Animator::ResetTrigger(std::string_view name) {
    ResetTrigger(ParameterId(name));
}
void Animator::ResetTrigger(int id) {
    // An unknown id or a parameter of another kind is left alone.
    if (Parameter* p = Find(id); p && p->kind == Kind::Trigger) p->value = 0;
}
bool Animator::GetTrigger(std::string_view name) const {
    const Parameter* p = Find(ParameterId(name));
    return p && p->kind == Kind::Trigger && p->value != 0;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 1 || layer >= kLayerCount) {
        LogError("Animator on '" + object().path() + "': layer " + std::to_string(layer) +
                 " cannot take a weight; use a layer from 1 to " + std::to_string(kLayerCount - 1) +
                 " (layer 0 is the base, always 1)");
        return;
    }
    // A tween that overshoots to 1.1 is held at 1.
    layers_[static_cast<size_t>(layer)] = std::clamp(weight, 0.f, 1.f);
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < kLayerCount ? layers_[static_cast<size_t>(layer)] : 0.f;
}

void Animator::Rebind() {
    SceneObject* root = &object();
    // The parts are searched below the named child, or below this object when the name is empty or
    // not found.
    if (!model.empty()) {
        root = object().FindChild(model);
        if (!root) {
            LogError("Animator on '" + object().path() + "': no child '" + model +
                     "' to pose; fix the model field or leave it empty to use this object");
            root = &object();
        }
    }
    SceneObject* body = FindDescendant(*root, kPartNames[0]);
    for (int i = 0; i < kPosePartCount; ++i) {
        SceneObject* o = FindDescendant(*root, kPartNames[static_cast<size_t>(i)]);
        Part& part = parts_[static_cast<size_t>(i)];
        part = Part{};
        if (!o) continue;
        part.object = o->handle();
        // The present pose becomes the rest pose that Apply adds to, so Rebind has to run while
        // the figure is unposed; otherwise the offsets would count twice.
        part.restPosition = o->transform().localPosition();
        part.restRotation = o->transform().localRotation();
        part.underBody = IsUnder(o, body);
    }
    bound_ = true;
    posed_ = false;
    // Makes the next Advance look the parameter names up again, which a change to those fields
    // needs.
    rolesFound_ = false;
}

int Animator::boundPartCount() const {
    // Parts destroyed since binding are not counted.
    return static_cast<int>(std::count_if(parts_.begin(), parts_.end(),
                                          [](const Part& p) { return p.object.Alive(); }));
}

void Animator::OnStart() {
    if (!bound_) Rebind();
}

void Animator::OnLateUpdate() {
    World* w = world();
    Advance(w ? w->clock().deltaTime() : 0.f);
}

void Animator::Advance(float dt) {
    dt = std::max(dt, 0.f);
    if (!rolesFound_) FindRoles();
    PoseInputs& in = inputs_;
    in.time += dt;
    // The step for all fades: with dt 0.02 and blendSeconds 0.2 it is 0.1, so a full fade takes
    // ten frames. At blendSeconds 0 weights jump at once.
    const float blend = blendSeconds > 0 ? dt / blendSeconds : 1.f;

    // The walk flag counts as speed 1, and a higher speed value wins over it.
    const float speed = std::max(RoleFloat(kSpeed), RoleBool(kWalk) ? 1.f : 0.f);
    // The phase stays below 1: from 0.9, a rate of 2 at speed 1 for 0.1 s leads to 0.1. Speed
    // above 1 quickens the stride, while walkAmount stops at 1.
    in.walkPhase = std::fmod(in.walkPhase + strideRate * std::max(speed, 0.f) * dt, 1.f);
    in.walkAmount = Approach(in.walkAmount, std::clamp(speed, 0.f, 1.f), blend);

    const bool seated = RoleBool(kSit) || RoleBool(kDriving);
    in.sitWeight = Approach(in.sitWeight, seated ? 1.f : 0.f, blend);
    // Not faded here, since the caller fades the layer weight itself.
    in.carryWeight = carryLayer >= 1 ? GetLayerWeight(carryLayer) : 0.f;

    if (ConsumeRole(kDance)) {
        dancing_ = true;
        danceStarted_ = in.time;
    }
    // Walking or sitting ends the dance even in the step that starts it, so the trigger is then
    // spent. With danceSeconds at 0 or less there is no time limit.
    if (dancing_ &&
        (speed > 0.1f || seated || (danceSeconds > 0 && in.time - danceStarted_ >= danceSeconds)))
        dancing_ = false;
    in.danceWeight = Approach(in.danceWeight, dancing_ ? 1.f : 0.f, blend);

    // While the flag is set the end keeps moving ahead: last seen at 10.2 with waveSeconds 1, the
    // wave lasts until 11.2. A short pulse thus still gives a full wave.
    if (RoleBool(kWave)) waveUntil_ = std::max(waveUntil_, in.time + waveSeconds);
    in.waveWeight = Approach(in.waveWeight, in.time < waveUntil_ ? 1.f : 0.f, blend);

    if (ConsumeRole(kTakeItem)) takeItemStarted_ = in.time;
    // -1 stands for no motion. With takeItemSeconds 0.6, 0.3 s after the trigger gives 0.5; past 1
    // the start time is cleared.
    in.takeItemProgress = -1;
    if (takeItemStarted_ >= 0 && takeItemSeconds > 0) {
        const float progress = (in.time - takeItemStarted_) / takeItemSeconds;
        if (progress <= 1)
            in.takeItemProgress = progress;
        else
            takeItemStarted_ = -1;
    }

    posed_ = false;
}

void Animator::OnPrepareDraw() {
    Pose();
}

void Animator::Pose() {
    // Advance clears the flag, so further calls before the next step cost nothing.
    if (posed_) return;
    Apply(pose());
    posed_ = true;
}

SceneObject* Animator::part(PosePart which) const {
    return parts_[static_cast<size_t>(which)].object.Get();
}

void Animator::Apply(const CharacterPose& pose) {
    if (!bound_) Rebind();
    for (int i = 0; i < kPosePartCount; ++i) {
        Part& part = parts_[static_cast<size_t>(i)];
        SceneObject* o = part.object.Get();
        if (!o) continue;
        const auto which = static_cast<PosePart>(i);
        const bool leg = which == PosePart::LeftLeg || which == PosePart::RightLeg;
        Vec3 offset{0};
        // Parts under the body move with it and get no offset of their own. With a root offset of
        // -0.3 and a body offset of 0.05, the body and an arm beside it move by -0.25, but a leg
        // beside it by -0.3, so the body's own movement does not lift the legs.
        if (which == PosePart::Body)
            offset = pose.rootOffset + pose.bodyOffset;
        else if (!part.underBody)
            offset = pose.rootOffset + (leg ? Vec3(0) : pose.bodyOffset);
        // Built from the rest pose rather than the current one, so nothing adds up from frame to
        // frame.
        o->transform().SetLocalPose(part.restPosition + offset,
                                    part.restRotation * QuatFromEuler(pose[which]));
    }
}

}  // namespace engine
