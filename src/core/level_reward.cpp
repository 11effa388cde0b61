/*
 * Runs the reward card each time it is enabled: OnEnable starts Give, which shows the next item,
 * plays the coin burst, waits for it and then adds the level's percentage. The saved flag is
 * tested only after the animation, so a repeated level still sees the coins fly but gains nothing.
 */
#include "core/level_reward.h"

#include "core/save_store.h"
#include "framework/coin_animator.h"
#include "framework/item_manager.h"
#include "platform/core/log.h"

void LevelReward::DeclareFields(engine::Fields<LevelReward>& f) {
    f.Field("itemManager", &LevelReward::itemManager)
        .Field("coinAnimator", &LevelReward::coinAnimator)
        .Field("progressPerLevel", &LevelReward::progressPerLevel);
}

void LevelReward::OnEnable() {
    StartRoutine(Give());
}

engine::Routine LevelReward::Give() {
    TAVRIN::ItemManager* items = itemManager ? itemManager : TAVRIN::ItemManager::Instance();
    if (!items || items->_items.empty()) {
        engine::LogError(
            "LevelReward: no ItemManager with items to give progress to; point "
            "itemManager at the reward card's ItemManager");
        co_return;
    }
    TAVRIN::Item* next = items->NextItem();
    // The item as it stands; with every item done, the last one, full.
    items->ShowItem(next ? next->_name : items->_items.back()._name);
    if (!next) co_return;

    TAVRIN::CoinAnimator* coins = coinAnimator ? coinAnimator : TAVRIN::CoinAnimator::Instance();
    if (coins) {
        coins->AnimateCoins();
        // The wait is the spawn delay plus the travel time: with 0.5 and 1.0 the item gains after
        // 1.5 seconds. Without an animator the gain comes at once.
        co_await engine::RealSeconds(coins->SpawnTimeDelay() + coins->_timeToReachDestination);
    }
    if (SaveStore::GetBool(kGivenKey, false)) co_return;
    SaveStore::SetBool(kGivenKey, true);
    items->UnlockItem(progressPerLevel);
    // The share and its flag reach the disk together.
    SaveStore::Flush();
}
