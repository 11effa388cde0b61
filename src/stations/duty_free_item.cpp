/*
 * Runs a shop from its purchase to the departure of its shoppers. Before the unlock the pad's
 * volume serves the purchase; UnlockTable then reshapes that same volume to cover the inside,
 * where it detects arriving shoppers. Travellers come in through _Traveller, which
 * DutyFreeShopping fills together with queueCount. GotoShopping takes them out and sends them
 * inside, and their entry into the volume starts a GotoExit visit. The floor shares the purchase
 * code but has a gate on the unlock count in place of the volume change.
 */
#include "stations/duty_free_item.h"

#include <algorithm>
#include <utility>

#include "core/game_manager.h"
#include "core/prefs_key.h"
#include "core/ui_manager.h"
#include "framework/extentions.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/box_collider.h"
#include "player/money_stacker.h"
#include "stations/pad_kinds.h"
#include "travellers/taxi_manager.h"
#include "travellers/traveller.h"

using TAVRIN::Extentions;

namespace {
// A visit's waits add up to 3.5 s: 0.25 + 1.25 before the item is taken, 1.5 for the taking and
// 0.5 for the thumbs-up.
constexpr float kEnterPause = 0.25f;
constexpr float kLookAround = 1.25f;
constexpr float kTakeItem = 1.5f;
constexpr float kThumbsUp = 0.5f;
constexpr float kWallClearance = 0.25f;
const int kTakeItemId = engine::Animator::ParameterId("TakeItem");
}  // namespace

void DutyFreeItem::DeclareFields(engine::Fields<DutyFreeItem>& f) {
    UnlockPad::DeclareFields(f);
    f.Enum("_DutyFreeItemType", &DutyFreeItem::_DutyFreeItemType,
           {{"DutyFreeGround", DutyFreeItemType::DutyFreeGround},
            {"Cosmetics", DutyFreeItemType::Cosmetics},
            {"Purse", DutyFreeItemType::Purse},
            {"Cloths", DutyFreeItemType::Cloths},
            {"Baverages", DutyFreeItemType::Baverages}})
        .Field("_DutyFreeItemData", &DutyFreeItem::_DutyFreeItemData)
        .Field("lockItem", &DutyFreeItem::lockItem)
        .Field("unlockItem", &DutyFreeItem::unlockItem)
        .Field("lockImage", &DutyFreeItem::lockImage)
        .Field("travellerDest", &DutyFreeItem::travellerDest)
        .Field("queuePointTrigger", &DutyFreeItem::queuePointTrigger)
        .Field("queueMaxCount", &DutyFreeItem::queueMaxCount)
        .Field("maxCount", &DutyFreeItem::maxCount)
        .Field("_MoneyStacker", &DutyFreeItem::_MoneyStacker);
}

const PadRules& DutyFreeItem::rules() const {
    return PadKinds::DutyFree();
}

std::string DutyFreeItem::AdvertId() const {
    return std::string(DutyFreeItemTypeName(_DutyFreeItemType));
}

std::string DutyFreeItem::SaveKey() const {
    return PrefsKey::DutyFreeItemData + AdvertId();
}

void DutyFreeItem::ReadRecord(std::string_view savedText) {
    ReadUnlockRecord(savedText, _DutyFreeItemData);
}

std::string DutyFreeItem::WriteRecord() {
    return WriteUnlockRecord(_DutyFreeItemData);
}

// The first problem found is returned, and empty text means none. The floor leaves after the model
// check because it needs no inside, waiting spot or tray.
std::string DutyFreeItem::SceneDataProblem() const {
    if (std::string problem = UnlockPad::SceneDataProblem(); !problem.empty()) return problem;
    if (!unlockItem || !lockItem)
        return "lockItem and unlockItem must both be set: the locked model and the open shop";
    if (isFloor()) return {};
    if (!travellerDest || !queuePointTrigger || !_MoneyStacker)
        return "a shop needs travellerDest (its inside), queuePointTrigger (its waiting spot) and "
               "_MoneyStacker (its tray)";
    if (travellerDest->object().parent() != &object())
        return "travellerDest must be a child of the shop: the shop's volume takes its local "
               "position and scale when the shop opens";
    if (maxCount < queueMaxCount)
        return "maxCount (" + std::to_string(maxCount) + ") is below queueMaxCount (" +
               std::to_string(queueMaxCount) +
               "): a full waiting spot would never be let in; give maxCount at least queueMaxCount";
    return {};
}

void DutyFreeItem::OnStart() {
    UnlockPad::OnStart();
    if (!isFloor()) return;
    CheckFloorGate();
    // Every unlock fires the save event after counting: the gate looks again.
    if (_gameManager) {
        // The event may fire after this object is gone, so the handler asks the handle before it
        // touches any member.
        const engine::ObjectHandle self = object().handle();
        _gameManager->_SaveData += [this, self] {
            if (self.Alive()) CheckFloorGate();
        };
    }
}

void DutyFreeItem::CheckFloorGate() {
    if (!isFloor()) return;
    // An open floor shows no padlock, however few unlocks were saved.
    if (!isLock) {
        Extentions::Hide(lockImage);
        return;
    }
    if (GameManager::totalUnlock < kFloorUnlocks) {
        Extentions::Show(lockImage);
        if (trigger) trigger->SetEnabled(false);
        return;
    }
    Extentions::Hide(lockImage);
    // A save event during a running unlock must not switch the volume back on.
    if (trigger && !unlocking()) trigger->SetEnabled(true);
}

void DutyFreeItem::OnPadEnter() {
    // A balance of 500 and an unlockMoney of 300 give 200; the result is negative when the balance
    // is too small.
    initialMoney = (_uiManager ? _uiManager->money : 0) - unlockMoney;
}

// ---- in service -------------------------------------------------------------------

void DutyFreeItem::UnlockTable() {
    Extentions::Hide(lockItem);
    Extentions::Show(unlockItem);
    // The admission loop never ends, so the flag keeps a repeated call from starting a second one
    // on the same list.
    if (!shopping_) {
        shopping_ = true;
        StartRoutine(GotoShopping());
    }
    if (isFloor()) {
        Extentions::Hide(lockImage);
        return;
    }
    // Shoppers walking into the shop must enter its volume: the pad's volume
    // now covers the inside. The beverages' inside stands turned a quarter.
    if (!trigger || !travellerDest) return;
    const engine::Transform& inside = travellerDest->transform();
    const engine::Vec3 at = inside.localPosition();
    const engine::Vec3 scale = inside.localScale();
    const bool turned = _DutyFreeItemType == DutyFreeItemType::Baverages;
    // Only the footprint changes; the height stays. An inside scaled 4 in x and 2 in z gives a
    // size of 4 by 2, or 2 by 4 for the beverages.
    trigger->center = {at.x, trigger->center.y, at.z};
    trigger->size = {turned ? scale.z : scale.x, trigger->size.y, turned ? scale.x : scale.z};
    trigger->SetEnabled(true);
}

bool DutyFreeItem::CheckCount() const {
    const int waiting = static_cast<int>(_Traveller.size());
    return waiting >= 1 && waiting <= maxCount;
}

engine::Vec3 DutyFreeItem::ShoppingPoint() const {
    // The walls keep agents their radius away (rounded out to the mesh's
    // cells), so a point by a wall is out of reach: a shopper stopping short
    // of the inside never enters its volume, waits there for ever, and the
    // flight never ends.
    engine::Bounds inside = travellerDest->bounds();
    const auto* navigation = world()->GetSubsystem<engine::Navigation>();
    const float inset = (navigation ? navigation->settings().agentRadius : 0.f) + kWallClearance;
    // An agent radius of 0.5 gives an inset of 0.75: a half-width of 2 shrinks to 1.25, and one of
    // 0.5 stops at 0, which leaves the centre line rather than an inverted box.
    inside.extents.x = std::max(0.f, inside.extents.x - inset);
    inside.extents.z = std::max(0.f, inside.extents.z - inset);
    return Extentions::OnNavMesh(*world(), Extentions::RandomPointInBounds(inside));
}

engine::Routine DutyFreeItem::GotoShopping() {
    for (;;) {
        co_await engine::WaitUntil([this] { return CheckCount(); });
        Traveller* t = _Traveller.back();
        _Traveller.pop_back();
        if (t && t->agent && travellerDest) t->agent->SetDestination(ShoppingPoint());
        if (t) t->AnimateAgent(true);
        // Gives back the place that DutyFreeShopping::QueueTraveller booked, as the traveller sets
        // off and not when it arrives. A null entry gives its place back too.
        queueCount -= 1;
        // At most one traveller is let in per frame, and the count is looked at afresh before the
        // next.
        co_await engine::NextFrame{};
    }
}

void DutyFreeItem::OnVolumeEnter(engine::Collider& volume, engine::Collider& other) {
    if (!isLock && &volume == trigger) {
        Traveller* t = other.object().GetComponent<Traveller>();
        // Travellers bound for another shop may cross this volume and are ignored. isShopping is
        // set before the visit starts, so a second entry cannot make the same traveller pay twice.
        if (t && t->_DutyFreeItem == this && !t->isShopping) {
            t->isShopping = true;
            StartRoutine(GotoExit(t));
        }
        return;
    }
    UnlockPad::OnVolumeEnter(volume, other);
}

engine::Routine DutyFreeItem::GotoExit(Traveller* t) {
    // The traveller can be destroyed during a wait, so t is used again only after the handle
    // confirms it is alive. The first two waits share one check because nothing touches t between
    // them.
    const engine::ObjectHandle shopper = t->object().handle();
    co_await Extentions::WaitFor(kEnterPause);
    co_await Extentions::WaitFor(kLookAround);
    if (!shopper.Alive()) co_return;
    if (t->anim) t->anim->SetTrigger(kTakeItemId);
    co_await Extentions::WaitFor(kTakeItem);
    if (!shopper.Alive()) co_return;
    t->_MoneyStacker = _MoneyStacker;
    // Payment runs as a routine of its own, so the thumbs-up and the walk out do not wait for the
    // notes.
    StartRoutine(t->GiveMoneyStack(_MoneyStacker));
    t->PlayThumbsUp();
    co_await Extentions::WaitFor(kThumbsUp);
    if (!shopper.Alive()) co_return;
    TaxiManager* taxis = TaxiManager::Instance();
    if (!taxis || !taxis->exitPoint) {
        engine::LogError("DutyFreeItem '" + object().path() +
                         "': no TaxiManager with an exitPoint in the scene, so the shopper has "
                         "nowhere to leave; add the TaxiManager and set its exitPoint");
        co_return;
    }
    if (t->agent) t->agent->SetDestination(taxis->exitPoint->transform().position());
    t->AnimateAgent(true);
}
