#pragma once
// A Behaviour is a component with an enabled flag and life-cycle hooks that
// the World calls in the frame order:
//
//   OnWake       once, when the object is first active in a world
//   OnEnable      each time the behaviour becomes enabled and active
//   OnStart       once, before its first per-frame step
//   OnPhysicsStep each fixed 0.02 s physics step
//   OnUpdate      each frame
//   OnLateUpdate  each frame, after routines, tweens and navigation
//   OnPrepareDraw before a picture is gathered (World::PrepareDraw); never
//                 in a run that draws nothing, so it may bring up to date
//                 only what the picture shows and nothing the game reads
//   OnDisable     each time it stops being enabled and active
//   OnDestroy     once, when destroyed (only if it had woken)
//
// plus trigger and controller-contact notifications from physics and the
// application's focus, pause and quit. A hidden object runs no hook and no
// routine; hiding it ends its routines (disabling only the behaviour does
// not). Routines started here are owned by this behaviour.
//
// The world calls a per-frame hook (physics step, update, late update,
// prepare draw) only on behaviours whose class overrides it
// (Component::FrameHooks), so an idle behaviour costs the frame nothing.

#include <cstddef>
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace engine {

class Collider;
struct ControllerHit;

class Behaviour : public Component {
public:
    ~Behaviour() override;
    bool IsBehaviour() const final { return true; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Starts a routine owned by this behaviour; it runs at once up to its
    // first wait. Needs an active object in a world: otherwise the routine is
    // dropped and an empty handle returned, as hidden objects run none.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual void OnWake() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnPhysicsStep() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnPrepareDraw() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    // The same notifications with the collider of this object that took part
    // (`volume`), for an object with several volumes that must tell them
    // apart. The physics world calls these; by default each passes on to the
    // one above, so a behaviour overrides whichever form it needs.
    virtual void OnVolumeEnter(Collider& /*volume*/, Collider& other) { OnTriggerEnter(other); }
    virtual void OnVolumeStay(Collider& /*volume*/, Collider& other) { OnTriggerStay(other); }
    virtual void OnVolumeExit(Collider& /*volume*/, Collider& other) { OnTriggerExit(other); }
    virtual void OnControllerHit(const ControllerHit&) {}

    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

protected:
    Behaviour() = default;
    // Copies carry settings, never life-cycle state.
    Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}
    Behaviour& operator=(const Behaviour&) = delete;

private:
    friend class World;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // OnEnable called without a matching OnDisable
    bool registered_ = false;      // in the world's behaviour list
    bool destroyed_ = false;
    size_t listIndex_ = 0;                // slot in the world's behaviour list
    unsigned hooks_ = 0;                  // FrameHooks(), read once when registered
    size_t hookIndex_[4] = {0, 0, 0, 0};  // slots in the world's per-hook lists
};

}  // namespace engine
