#pragma once
// PoolManager: the scene singleton that owns the game's shared pools of cash
// items, cash icons and luggage items. Each pool is a list of live objects
// (usually empty at load) with its own template, a hidden object of the
// level scene; Pool() (framework/pool.h) hands out a hidden element or grows
// the list from the template. The scene owns every pooled object; the lists
// only refer to them.

#include <string_view>
#include <vector>

#include "framework/singleton.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

class Money;

class PoolManager : public engine::ComponentOf<PoolManager, Singleton<PoolManager>> {
public:
    static constexpr std::string_view kTypeName = "PoolManager";

    // Desk notes paid at check-in counters and immigration desks (gold: VIPs).
    std::vector<Money*> checkInMoney;
    std::vector<Money*> checkInGold;
    // Cash a traveller scatters on the floor.
    std::vector<engine::SceneObject*> money;
    std::vector<engine::SceneObject*> gold;
    // The cash icons that fly to the HUD's money counter.
    std::vector<engine::SceneObject*> moneyImage;
    std::vector<engine::SceneObject*> goldImage;
    // A traveller's suitcase.
    std::vector<engine::SceneObject*> lauggage;
    // Cash deposited into money trays.
    std::vector<Money*> moneyStacks;
    std::vector<Money*> goldStacks;

    Money* checkInMoneyTemplate = nullptr;
    Money* checkInGoldTemplate = nullptr;
    engine::SceneObject* moneyTemplate = nullptr;
    engine::SceneObject* goldTemplate = nullptr;
    engine::SceneObject* moneyImageTemplate = nullptr;
    engine::SceneObject* goldImageTemplate = nullptr;
    engine::SceneObject* lauggageTemplate = nullptr;
    Money* moneyStacksTemplate = nullptr;
    Money* goldStacksTemplate = nullptr;

    // A flying cash icon of the kind of the item (gold or ordinary).
    engine::SceneObject* CashIcon(bool isGold, const engine::Vec3& position,
                                  const engine::Quat& rotation);

    static void DeclareFields(engine::Fields<PoolManager>& f);
};
