#pragma once
// Bodyguard: one of the four guards who escort a helicopter VIP. Every frame
// while its agent is enabled it heads for its corner of a square around the
// VIP (`sideDistance` along the VIP's right, `upDistance` along its
// forward), moved onto the navigation mesh, or for the VIP itself when the
// corner lies off the mesh. With its agent disabled (hidden in the bus,
// carried by the VIP to the helicopter) it does nothing on its own.
//
// It refers to its VIP, agent and animator; the scene owns them.

#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {
class Animator;
class NavAgent;
}  // namespace engine
class Traveller;

class Bodyguard : public engine::ComponentOf<Bodyguard, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "Bodyguard";
    // How far off the mesh a corner may lie and still be walked to.
    static constexpr float kMeshReach = 1.f;

    Traveller* vip = nullptr;
    engine::NavAgent* agent = nullptr;
    engine::Animator* anim = nullptr;
    float sideDistance = 0;
    float upDistance = 0;

    // As the traveller's: only while the agent is enabled.
    void AnimateAgent(bool walk);
    // Sends the bodyguard to its corner around the VIP.
    void SetPosition();
    // Its corner around the VIP now, before it is moved onto the mesh.
    engine::Vec3 FormationSpot() const;

    void OnUpdate() override;

    static void DeclareFields(engine::Fields<Bodyguard>& f);
};
