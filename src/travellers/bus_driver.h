#pragma once
// BusDriver: the hireable helper who drives the bus. Progression shows his
// object (the game manager, from the fourth or fifth unlock); when he first
// starts he stands at his layout's placement. What the bus relies on is
// here: when he reaches the bus it takes him aboard (Bus::TakeDriver); when
// his time is out it sets him down beside the bus, marks him `isReset` and
// sends him back to his stand (GotoInitialPos), where ResetBusDriver makes
// him ready again and lets the bus take a driver once more. Hiring, the
// hire-now sign and the ring come with the driver's own code.
//
// He refers to his agent, animator and placements (scene objects) and to
// the bus.

#include <string_view>
#include <vector>

#include "core/level_unlock_objects.h"
#include "framework/singleton.h"
#include "platform/core/component.h"

namespace engine {
class Animator;
class NavAgent;
}  // namespace engine
class Bus;

class BusDriver : public engine::ComponentOf<BusDriver, Singleton<BusDriver>> {
public:
    static constexpr std::string_view kTypeName = "BusDriver";
    static constexpr float kArrivalDistance = 0.1f;

    std::vector<LevelPositions> _LevelPositions;
    engine::Animator* anim = nullptr;
    engine::NavAgent* agent = nullptr;
    Bus* _bus = nullptr;
    // Walking back to his stand after a shift.
    bool isReset = false;

    // Walks to his stand on this layout.
    void GotoInitialPos();
    // Back at his stand: standing, agent off, the bus may take a driver again.
    void ResetBusDriver();
    // Only while the agent is enabled: "Walk" = walk, stopped = !walk.
    void AnimateAgent(bool walk);

    void OnStart() override;
    void OnUpdate() override;

    static void DeclareFields(engine::Fields<BusDriver>& f);

private:
    const LevelPositions* Stand() const;
};
