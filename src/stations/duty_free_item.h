#pragma once
// DutyFreeItem: one duty-free shop, or the floor of the duty-free area that
// must be bought before the shops (DutyFreeGround). Each is bought on its
// own pad (ramp payment, or a DutyFreeShop advert with the kind's name as
// id), kept as plain JSON under "DutyFreeItemData" + the kind's name, and
// reported by that name. An open shop lets the travellers waiting at it in,
// newest first, while it holds one to `maxCount` of them; a shopper walks to
// a random point inside the shop, takes an item, pays into the shop's tray
// and leaves for the airport's exit.
//
// The floor can be bought only from the level's fourth unlock on: until
// then its padlock shows and its pad volume is off. It looks again after
// every unlock, so the floor opens in the same sitting.
//
// It refers to its models, volumes and tray (its tree in the scene), to the
// travellers waiting at it and to the scene's TaxiManager.

#include <string>
#include <string_view>
#include <vector>

#include "core/save_records.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "stations/duty_free_item_type.h"
#include "stations/unlock_pad.h"

namespace engine {
class BoxCollider;
class SceneObject;
}  // namespace engine
class MoneyStacker;
class Traveller;

class DutyFreeItem : public engine::ComponentOf<DutyFreeItem, UnlockPad> {
public:
    static constexpr std::string_view kTypeName = "DutyFreeItem";
    // Unlocks the level must have before the floor can be bought.
    static constexpr int kFloorUnlocks = 4;

    DutyFreeItemType _DutyFreeItemType = DutyFreeItemType::DutyFreeGround;
    DutyFreeItemData _DutyFreeItemData;
    engine::SceneObject* lockItem = nullptr;
    engine::SceneObject* unlockItem = nullptr;
    // The floor's padlock while it cannot be bought yet.
    engine::SceneObject* lockImage = nullptr;
    // The shop's inside: a unit box scaled by its object, a child of the shop.
    engine::BoxCollider* travellerDest = nullptr;
    // The shop's own waiting spot.
    engine::BoxCollider* queuePointTrigger = nullptr;
    std::vector<Traveller*> _Traveller;
    int queueCount = 0;
    int queueMaxCount = 0;
    int maxCount = 0;
    MoneyStacker* _MoneyStacker = nullptr;
    // Balance minus price as the player stepped on the pad.
    int initialMoney = 0;

    // One to `maxCount` travellers wait at the shop.
    bool CheckCount() const;
    // Where a shopper let in walks to: a random point of the inside that an
    // agent can stand on, clear of the shop's walls.
    engine::Vec3 ShoppingPoint() const;
    // The admission routine, from the unlock on.
    engine::Routine GotoShopping();
    // One shopper's visit, from entering the shop to leaving for the exit.
    engine::Routine GotoExit(Traveller* t);
    // Puts the shop into service.
    void UnlockTable();
    // The floor's gate: buyable from the level's fourth unlock on.
    void CheckFloorGate();

    const PadRules& rules() const override;
    std::string AdvertId() const override;

    void OnStart() override;
    void OnVolumeEnter(engine::Collider& volume, engine::Collider& other) override;
    std::string SceneDataProblem() const override;

    static void DeclareFields(engine::Fields<DutyFreeItem>& f);

protected:
    std::string SaveKey() const override;
    void ReadRecord(std::string_view savedText) override;
    std::string WriteRecord() override;
    void UnlockStep() override { UnlockTable(); }
    std::string UnlockName() const override { return AdvertId(); }
    engine::SceneObject* UnlockedModel() const override { return unlockItem; }
    engine::SceneObject* LockedModel() const override { return lockItem; }
    void OnPadEnter() override;

private:
    bool isFloor() const { return _DutyFreeItemType == DutyFreeItemType::DutyFreeGround; }

    bool shopping_ = false;
};
