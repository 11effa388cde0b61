/*
 * Moves suitcases one at a time between the player's stack, the car's seats, the aeroplane's hold
 * and the baggage claim. Trigger volumes start the loading and unloading routines, and the
 * return-fare flag decides where suitcases come from and go to. Loading appends to `lauggages`
 * through Seat and unloading pops from its back, so the remaining suitcases keep their seats. The
 * trigger handlers steer a running routine through `isEntered` and `loading_`, and the routines
 * read shared state again after each wait because it may have changed.
 */
#include "luggage/laggage_car.h"

#include <string>

#include "core/game_manager.h"
#include "core/main_camera.h"
#include "core/ui_manager.h"
#include "core/upgrade_manager.h"
#include "framework/audio_manager.h"
#include "framework/extentions.h"
#include "framework/sound_constants.h"
#include "luggage/baggage.h"
#include "luggage/luggage_helper.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/physics/capsule_collider.h"
#include "platform/services/haptics.h"
#include "platform/ui/text.h"
#include "player/player.h"
#include "travellers/air_plane.h"
#include "travellers/traveller_manager.h"

using engine::Tweens;
using TAVRIN::Extentions;

namespace {

// Clears a flag when the routine that set it ends or is stopped.
struct Running {
    explicit Running(bool& flag) : flag_(flag) { flag_ = true; }
    ~Running() { flag_ = false; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    bool& flag_;
};

void Switch(engine::Collider* c, bool enabled) {
    if (c) c->SetEnabled(enabled);
}

}  // namespace

void LaggageCar::DeclareFields(engine::Fields<LaggageCar>& f) {
    DeclareVehicleFields(f);
    f.Field("lauggagesPos", &LaggageCar::lauggagesPos)
        .Field("carCollider", &LaggageCar::carCollider)
        .Field("DropCollider", &LaggageCar::DropCollider)
        .Field("putLuggageTrigger", &LaggageCar::putLuggageTrigger)
        .Field("_BoxCollider1", &LaggageCar::_BoxCollider1)
        .Field("_BoxCollider2", &LaggageCar::_BoxCollider2)
        .Field("trolly", &LaggageCar::trolly)
        .Field("_luggageHelper", &LaggageCar::_luggageHelper);
}

void LaggageCar::OnStart() {
    _airPlane = AirPlane::Instance();
    _baggage = Baggage::Instance();
    _travellerManager = TravellerManager::Instance();
    _upgradeManager = UpgradeManager::Instance();
    _player = Player::Instance();
    _uiManager = UIManager::Instance();
    Vehical::OnStart();
    UpdateCapacityText();
    if (_upgradeManager) {
        // The event may fire after this car is gone, so the handler tests the handle before it
        // touches `this`.
        const engine::ObjectHandle self = object().handle();
        _upgradeManager->OnCapacityChange += [this, self](int index, int value) {
            if (self.Alive()) SetCapacityText(index, value);
        };
    }
    // UpdateCapacityText writes only the label, so the trailer needs its own first update here;
    // later ones come through SetCapacityText.
    ShowTrolly(capacity());
    // Too few seats is logged but does not stop the car: with 10 seats and a capacity of 12, Seat
    // puts suitcases 11 and 12 on the tenth seat as well.
    if (static_cast<int>(lauggagesPos.size()) < capacity())
        engine::LogError("LaggageCar on '" + object().path() + "' has " +
                         std::to_string(lauggagesPos.size()) + " seats for a load of " +
                         std::to_string(capacity()) +
                         "; give lauggagesPos a seat for every suitcase it may carry");
}

// Without a TravellerManager the trip counts as a departure.
bool LaggageCar::ReturnTrip() const {
    return _travellerManager && _travellerManager->returnFare;
}

// Being at some wheel is not enough: the player may be driving another vehicle.
bool LaggageCar::DrivenByPlayer() const {
    return _player && _player->isDriving && _player->_Vehical == this;
}

void LaggageCar::UpdateCapacityText() {
    if (capacityText)
        capacityText->SetText(std::to_string(lauggages.size()) + "/" + std::to_string(capacity()));
}

void LaggageCar::SetCapacityText(int index, int value) {
    if (index != UpgradeManager::kLuggage) return;
    // Uses the value the event carries, so the label is right whether or not capacity() already
    // reflects the upgrade.
    if (capacityText)
        capacityText->SetText(std::to_string(lauggages.size()) + "/" + std::to_string(value));
    // The trailer follows the capacity at once, as it does at the start.
    ShowTrolly(value);
}

void LaggageCar::ShowTrolly(int value) {
    if (trolly) trolly->SetActive(value > kTrailerAbove);
}

void LaggageCar::PlaySelection() {
    if (!am) return;
    am->OnVibrate(engine::HapticKind::Selection);
    am->Play(TAVRIN::SoundConstants::Clip_Stack);
}

void LaggageCar::Seat(engine::SceneObject& item) {
    lauggages.push_back(&item);
    const size_t seat = lauggages.size() - 1;
    // The new suitcase's index picks its seat. Past the last seat it shares that one, and with no
    // seats at all it hangs on the car itself.
    engine::SceneObject* place = seat < lauggagesPos.size() ? lauggagesPos[seat]
                                 : lauggagesPos.empty()     ? &object()
                                                            : lauggagesPos.back();
    item.SetParent(place, true);
    // A jump still running from an earlier move would pull against the new one. SetTarget files
    // the new tweens under the suitcase so that the next KillTarget finds them.
    Tweens::KillTarget(item);
    // The goal is zero in the seat's own space, so the suitcase lands on its seat even if the car
    // moves meanwhile.
    Tweens::LocalJump(item.transform(), engine::Vec3(0.f), kJumpHeight, 1, kJumpSeconds)
        .SetTarget(item);
    Tweens::LocalRotate(item.transform(), engine::Vec3(-90.f, 0.f, 0.f), kTurnSeconds)
        .SetTarget(item);
}

// ---- the player and the volumes -------------------------------------------------

void LaggageCar::LoadSuitcase(engine::SceneObject& item) {
    // Capacity is not tested here; the caller must do so before handing a suitcase over.
    Seat(item);
    PlaySelection();
    UpdateCapacityText();
}

void LaggageCar::OnTriggerEnter(engine::Collider& other) {
    const engine::SceneObject& o = other.object();
    if (o.CompareTag("LuggageHelper")) {
        if (auto* helper = o.GetComponent<LuggageHelper>(); helper && !helper->luggages.empty())
            helper->ArrivedAtCar();
    } else if (o.CompareTag("Player") && !ReturnTrip()) {
        // Ends any earlier loading first, so that two loops never fill the car at once.
        StopRoutine(loading_);
        loading_ = StartRoutine(PutLauggage());
    } else if (o.CompareTag("Pickup") && ReturnTrip() && OwnZone(o)) {
        // Only a car that arrives empty at a hold with suitcases in it is held by this branch.
        if (lauggages.empty() && _airPlane && !_airPlane->lauggages.empty()) {
            isDriving = false;
            Tweens::DelayedCall(kPickupHold, [this] {
                // The driver is checked when the call fires, because the player may get out during
                // the hold.
                if (DrivenByPlayer()) isDriving = true;
            }).SetTarget(object());
        }
        StopRoutine(loading_);
        loading_ = StartRoutine(PutLauggage());
    } else if (o.CompareTag("Drop") && InDropZone()) {
        // Raised before the routine starts, since its loop runs only while this is true. If an
        // earlier run is still waiting, raising it again lets that run carry on and no second one
        // starts.
        isEntered = true;
        if (!dropping_) StartRoutine(DropLauggages());
    }
}

void LaggageCar::OnTriggerExit(engine::Collider& other) {
    const engine::SceneObject& o = other.object();
    if (o.CompareTag("Player")) {
        // On a departure, suitcases already seated stay in the car and the rest stay on the
        // player's stack.
        StopRoutine(loading_);
        loading_ = {};
    } else if (o.CompareTag("Drop")) {
        // Unloading does not stop at once: DropLauggages sees this at its next pass.
        isEntered = false;
    }
}

bool LaggageCar::OwnZone(const engine::SceneObject& zone) const {
    // With no `pickupDropArea` no zone matches, so the pickup branch does not run.
    return pickupDropArea && zone.parent() == pickupDropArea;
}

bool LaggageCar::InDropZone() const {
    // A missing collider counts as being outside, so nothing is unloaded.
    if (!carCollider || !DropCollider) return false;
    return carCollider->bounds().Intersects(DropCollider->bounds());
}

// OnPlayerGetOut has to switch back on each collider switched off here.
void LaggageCar::OnPlayerBoarded(Player&) {
    Switch(putLuggageTrigger, false);
    Switch(_BoxCollider1, false);
    Switch(_BoxCollider2, false);
    if (_luggageHelper) {
        Switch(_luggageHelper->_CapsuleCollider, false);
        _luggageHelper->isEnter = false;
        if (!_luggageHelper->luggages.empty()) {
            // Home with the load, to wait there until the car is back.
            _luggageHelper->ReturnInitial(true);
            _luggageHelper->gotoLuggageCar = false;
        }
    }
}

void LaggageCar::OnPlayerGetOut(Player&) {
    if (_luggageHelper) {
        // The helper's flags are set before the colliders return, so a contact caused by switching
        // them on finds the flags up to date.
        _luggageHelper->isEnter = true;
        if (!_luggageHelper->luggages.empty()) _luggageHelper->gotoLuggageCar = true;
        Switch(_luggageHelper->_CapsuleCollider, true);
    }
    Switch(_BoxCollider1, true);
    Switch(_BoxCollider2, true);
    Switch(putLuggageTrigger, true);
}

// ---- loading ------------------------------------------------------------------------

engine::Routine LaggageCar::PutLauggage() {
    // The trip is read once, so a load under way keeps its source even if the flag changes.
    if (ReturnTrip())
        co_await LoadFromAeroplane();
    else
        co_await LoadFromPlayer();
}

engine::Routine LaggageCar::LoadFromPlayer() {
    // The whole stack goes in: the player only picked what the car can take.
    while (_player && !_player->lauggages.empty()) {
        engine::SceneObject* item = _player->TakeTopLauggage();
        Seat(*item);
        UpdateCapacityText();
        co_await Extentions::WaitFor(kLoadEvery);
    }
}

engine::Routine LaggageCar::LoadFromAeroplane() {
    // Stops at whichever limit comes first: an empty car with room for 12 takes all of a hold of
    // 8, but leaves 8 of a hold of 20. Capacity is read each pass, so an upgrade counts at once.
    while (_airPlane && !_airPlane->lauggages.empty() &&
           static_cast<int>(lauggages.size()) < capacity()) {
        // Repeated for each suitcase, because the pickup hold's delayed call can turn driving back
        // on during a wait.
        isDriving = false;
        engine::SceneObject* item = _airPlane->lauggages.back();
        _airPlane->lauggages.pop_back();
        _airPlane->luggageCount -= 1;
        Seat(*item);
        PlaySelection();
        UpdateCapacityText();
        co_await Extentions::WaitFor(kLoadEvery);
    }
    // The car drives on only with its driver: one who got out meanwhile
    // must not leave it steering by itself.
    if (DrivenByPlayer()) isDriving = true;
}

// ---- unloading ----------------------------------------------------------------------

engine::Routine LaggageCar::DropLauggages() {
    // Without the guard, the break below or a stopped routine would leave `dropping_` true, and
    // OnTriggerEnter would start no further unloading.
    const Running guard(dropping_);
    const engine::ObjectHandle self = object().handle();
    while (isEntered && !lauggages.empty()) {
        PlaySelection();
        engine::SceneObject* item = lauggages.back();
        const engine::ObjectHandle held = item->handle();
        if (!ReturnTrip()) {
            co_await engine::NextFrame{};
            GameManager* gm = GameManager::Instance();
            const int flight = gm ? gm->maxTravellerCounter : 0;
            // With a flight of 10, an eleventh suitcase stays in the car. Without a GameManager
            // the flight is 0 and unloading ends here.
            if (!_airPlane || _airPlane->lauggageCount >= flight) break;
            // Other code may have changed the load during the frame just waited, so the suitcase
            // goes only if it still exists and is still the newest; otherwise the pass starts
            // over.
            if (!held.Alive() || lauggages.empty() || lauggages.back() != item) continue;
            lauggages.pop_back();
            luggageCount += 1;
            UpdateCapacityText();
            // Counted at the throw, not the landing. A jump lasts 0.7 s and the next throw follows
            // much sooner, so counting on landing would let too many go.
            _airPlane->lauggageCount += 1;
            if (_uiManager && flight > 0)
                _uiManager->SetLuggageSlider(static_cast<float>(_airPlane->lauggageCount) /
                                             static_cast<float>(flight));
            engine::SceneObject* hold = dropPoint ? dropPoint : &object();
            item->SetParent(hold, true);
            Extentions::Show(item);
            Tweens::KillTarget(*item);
            Tweens::LocalRotate(item->transform(), engine::Vec3(0.f), kTurnSeconds)
                .SetTarget(*item);
            Tweens::Jump(item->transform(), hold->transform().position(), kJumpHeight, 1,
                         kJumpSeconds)
                .SetTarget(*item)
                .OnComplete([self, held] {
                    // The landing can come after the routine has ended or the car is gone, so this
                    // works from handles and looks the managers up again. The suitcase is hidden
                    // either way.
                    if (engine::SceneObject* o = held.Get()) Extentions::Hide(o);
                    GameManager* g = GameManager::Instance();
                    AirPlane* plane = AirPlane::Instance();
                    if (!self.Alive() || !g || !plane) return;
                    // Several suitcases can land after the count is already full. The first
                    // landing that finds travellers and suitcases complete sets `isTakeOff`, so
                    // the later ones do not start the take-off again.
                    if (g->travellerCounter >= g->maxTravellerCounter &&
                        plane->lauggageCount >= g->maxTravellerCounter && !plane->isTakeOff) {
                        plane->isTakeOff = true;
                        if (MainCamera* camera = MainCamera::Instance()) camera->OnTakingOff();
                    }
                });
        } else {
            // Into the claim's keeping at once: a suitcase left waiting for a
            // place on the carousel must not leave with the aeroplane.
            engine::SceneObject* claim = dropPointReturn ? dropPointReturn : &object();
            item->SetParent(claim, true);
            Extentions::Show(item);
            Tweens::KillTarget(*item);
            Tweens::Rotate(item->transform(), engine::Vec3(-90.f, 0.f, 0.f), kTurnSeconds)
                .SetTarget(*item);
            Tweens::Jump(item->transform(), claim->transform().position(), kJumpHeight, 1,
                         kJumpSeconds)
                .SetTarget(*item)
                .OnComplete([held] {
                    // The claim hears of the suitcase only once it has landed, and does so even if
                    // the car is gone by then.
                    engine::SceneObject* o = held.Get();
                    Baggage* baggage = Baggage::Instance();
                    if (o && baggage) baggage->OnPuttingLauggage(*o);
                });
            // Nothing has waited since `item` was read, so it is still the newest and needs no
            // second check as on departure.
            lauggages.pop_back();
            luggageCount += 1;
            UpdateCapacityText();
            const int total = _travellerManager ? _travellerManager->totalPassenger : 0;
            // Here the slider follows this car's own tally, not the aeroplane's: 30 unloaded of 40
            // passengers gives 0.75. A total of 0 is skipped to avoid dividing by it.
            if (_uiManager && total > 0)
                _uiManager->SetLuggageSlider(static_cast<float>(luggageCount) /
                                             static_cast<float>(total));
        }
        co_await Extentions::WaitFor(kUnloadEvery);
    }
}
