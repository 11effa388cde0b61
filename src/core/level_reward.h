#pragma once
// LevelReward: what the level-complete panel gives. When the panel shows, a
// burst of coins flies into the next reward item's picture and the item
// gains `progressPerLevel` percent (TAVRIN::ItemManager). A level gives its
// share once: a relaunch that completes the same level again shows the item
// without adding to it. The flag is one of the level's own keys, so the next
// level gives again; the items' progress itself carries over (the loader's
// carryOverKeys).
//
// A behaviour on the reward card inside the level-complete panel
// (assets/templates/level_reward.json). It refers to the item manager and
// the coin animator of that card, which the scene owns.

#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/routine.h"

namespace TAVRIN {
class CoinAnimator;
class ItemManager;
}  // namespace TAVRIN

class LevelReward : public engine::ComponentOf<LevelReward, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "LevelReward";
    // Set once the running level has given its share.
    static constexpr const char* kGivenKey = "LevelRewardGiven";

    TAVRIN::ItemManager* itemManager = nullptr;
    TAVRIN::CoinAnimator* coinAnimator = nullptr;
    int progressPerLevel = 0;

    void OnEnable() override;

    static void DeclareFields(engine::Fields<LevelReward>& f);

private:
    engine::Routine Give();
};
