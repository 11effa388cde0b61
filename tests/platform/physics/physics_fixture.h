#pragma once
// Shared scaffolding for the physics tests: a headless world with its
// physics subsystem, helpers that place colliders, and a behaviour that
// records the notifications its object receives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/headless_host.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/controller_hit.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"

namespace engine::test {

// The entries of a log that are not stays, for order checks.
inline std::vector<std::string> TransitionsOf(const std::vector<std::string>& log) {
    std::vector<std::string> out;
    for (auto& e : log)
        if (e.rfind("stay:", 0) != 0) out.push_back(e);
    return out;
}

// Notes "enter:Other", "stay:Other", "exit:Other" and controller hits; also
// into `mirror` when set, for a test that outlives the recorder.
struct PhysicsRecorder : ComponentOf<PhysicsRecorder, Behaviour> {
    static constexpr std::string_view kTypeName = "PhysicsRecorder";
    std::vector<std::string> log;
    std::vector<std::string>* mirror = nullptr;
    std::vector<ControllerHit> hits;

    void Note(const std::string& entry) {
        log.push_back(entry);
        if (mirror) mirror->push_back(entry);
    }
    void OnTriggerEnter(Collider& other) override { Note("enter:" + other.object().name()); }
    void OnTriggerStay(Collider& other) override { Note("stay:" + other.object().name()); }
    void OnTriggerExit(Collider& other) override { Note("exit:" + other.object().name()); }
    void OnControllerHit(const ControllerHit& hit) override { hits.push_back(hit); }

    int Count(const std::string& entry) const {
        int n = 0;
        for (auto& e : log) n += e == entry;
        return n;
    }
    std::vector<std::string> Transitions() const { return TransitionsOf(log); }
};

class PhysicsTest : public ::testing::Test {
protected:
    // One physics step per frame, so step counts are frame counts.
    HeadlessHost host{1, Clock::kPhysicsStep};
    World& world = host.world();
    PhysicsWorld& physics = PhysicsWorld::Of(world);

    SceneObject& Object(const std::string& name, const Vec3& position = Vec3(0)) {
        SceneObject& o = world.CreateObject(name);
        o.transform().SetPosition(position);
        return o;
    }
    BoxCollider& Box(const std::string& name, const Vec3& position, const Vec3& size,
                     bool isTrigger = false) {
        auto& box = Object(name, position).AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = isTrigger;
        return box;
    }
    // A floor whose top is at y = 0.
    BoxCollider& Floor() { return Box("Floor", Vec3(0, -0.5f, 0), Vec3(100, 1, 100)); }
    // A character standing on y = 0 at (x, z), its pivot at its feet.
    CharacterController& Character(const Vec3& feet, const std::string& name = "Player") {
        SceneObject& o = Object(name, feet);
        o.SetTag("Player");
        auto& cc = o.AddComponent<CharacterController>();
        cc.radius = 0.5f;
        cc.height = 2.f;
        cc.center = Vec3(0, 1.f + cc.skinWidth, 0);
        return cc;
    }
    void Steps(int n) { host.StepFrames(n); }
};

}  // namespace engine::test
