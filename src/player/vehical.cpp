/*
 * Moves and turns a driven vehicle and places it and its markers. OnPlayerSeated sets isDriving,
 * which lets OnPhysicsStep read the stick into h and v, move through MoveForward and then blend
 * the heading toward the stick. With a rigid body the motion goes through the body, without one
 * straight to the transform. Placement is separate from driving: PlaceForLayout sets the vehicle,
 * TooglePickupDrop the markers.
 */
#include "player/vehical.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/main_camera.h"
#include "core/upgrade_manager.h"
#include "framework/audio_manager.h"
#include "framework/sound_constants.h"
#include "platform/core/clock.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"

namespace {
constexpr float kTriggerOffSeconds = 0.2f;
// Engine pitch: 1 standing, 1 + this times the step time while driving.
constexpr float kEnginePitchRise = 4.f;
}  // namespace

void Vehical::DeclareFields(engine::Fields<Vehical>& f) {
    DeclareVehicleFields(f);
}

// Returns 0 when there is no upgrade manager or its list is too short for the entry. A type other
// than Bus, None included, reads the luggage entry.
int Vehical::capacity() const {
    const UpgradeManager* upgrades = UpgradeManager::Instance();
    const int entry =
        _VehicalType == VehicalType::Bus ? UpgradeManager::kBus : UpgradeManager::kLuggage;
    if (!upgrades || static_cast<int>(upgrades->_Upgrades.size()) <= entry) return 0;
    return upgrades->_Upgrades[static_cast<size_t>(entry)]._UpgradeData.capacity;
}

float Vehical::CameraOffsetScale() const {
    if (!_mainCamera) return 1.f;
    return _VehicalType == VehicalType::Bus ? _mainCamera->bus : _mainCamera->lauggages;
}

void Vehical::OnStart() {
    am = AudioManager::Instance();
    _gameManager = GameManager::Instance();
    _mainCamera = MainCamera::Instance();
    PlaceForLayout();
}

void Vehical::PlaceForLayout() {
    // Asks for the instance instead of using _gameManager, because this may be called before
    // OnStart has filled that field.
    const GameManager* gm = GameManager::Instance();
    const int layout = gm ? gm->level : 0;
    // Without a placement for the layout the vehicle stays put and the shift is not applied. With
    // one, the shift is added to the fresh placement, so repeated calls do not add up.
    if (!LevelPositions::Place(transform(), _LevelPositions, layout)) return;
    transform().SetPosition(transform().position() + parkingShift);
}

void Vehical::OnUpdate() {
    if (capacityDialogue && _mainCamera)
        capacityDialogue->transform().LookAt(_mainCamera->capacityBalloonOffset);
}

engine::Vec3 Vehical::MoveForward(float factor) const {
    const engine::Vec3 at = rb ? rb->position() : transform().position();
    if (h == 0.f && v == 0.f) return at;
    return at + transform().forward() * factor;
}

void Vehical::OnPhysicsStep() {
    if (!isDriving) return;
    // Zeroed first, so a missing input subsystem counts as a released stick. Both axes must be set
    // before MoveForward, which reads them.
    h = v = 0.f;
    if (const auto* input = world()->GetSubsystem<engine::Input>()) {
        h = input->GetAxis(_mainCamera ? std::string_view(_mainCamera->horizontal)
                                       : engine::Input::kHorizontal);
        v = input->GetAxis(_mainCamera ? std::string_view(_mainCamera->vertical)
                                       : engine::Input::kVertical);
    }
    dir = engine::Vec3(h, 0.f, v);
    const float dt = engine::Clock::kPhysicsStep;
    const engine::Vec3 ahead = MoveForward(speed * dt);
    if (rb)
        rb->MovePosition(ahead);
    else
        transform().SetPosition(ahead);

    // A squared length under 1e-10 means a deflection under 0.00001. Returning here keeps a zero
    // vector, which has no direction, away from LookRotation, and clearing the velocity stops the
    // body from drifting on.
    if (glm::dot(dir, dir) < kNoInput) {
        if (am) am->Enigine(1.f);
        if (rb) rb->velocity = engine::Vec3(0.f);
        return;
    }
    // Blends by a fraction of the remaining angle: with smoothSpeed 5 and a 0.02 s step it is 0.1,
    // so 90 degrees become 81, then 72.9. The clamp keeps a large value from turning past the
    // stick.
    const engine::Quat turned = glm::slerp(transform().rotation(), engine::LookRotation(dir),
                                           std::clamp(smoothSpeed * dt, 0.f, 1.f));
    if (rb)
        rb->MoveRotation(turned);
    else
        transform().SetRotation(turned);
    if (am) am->Enigine(1.f + kEnginePitchRise * std::clamp(dt, 0.f, 1.f));
}

// An override must still set isDriving, by calling this or itself, or OnPhysicsStep returns at
// once.
void Vehical::OnPlayerSeated(Player&) {
    isDriving = true;
    // The engine is heard while the vehicle is driven; getting out stops it.
    if (am) am->Play(TAVRIN::SoundConstants::Clip_Engine);
}

void Vehical::TooglePickupDrop(bool isReturn) {
    if (isReturn)
        SetReturnPickupDrop();
    else
        SetPickupDrop();
}

void Vehical::SetPickupDrop() {
    const PickupDrop& p = _PickupDrop;
    if (p.pickup && p.pickupPos) {
        engine::Transform& marker = p.pickup->transform();
        engine::Vec3 at = p.pickupPos->position();
        // The marker is first put at world height 0, then its local y is zeroed, so it ends level
        // with its parent. Under an upright parent at height 0.1, a pickupPos of (4, 1.2, 9) gives
        // (4, 0.1, 9). The drop marker keeps its placement's full height.
        at.y = 0.f;
        marker.SetPosition(at);
        engine::Vec3 local = marker.localPosition();
        local.y = 0.f;
        marker.SetLocalPosition(local);
        marker.SetRotation(p.pickupPos->rotation());
    }
    if (p.drop && p.dropPos)
        p.drop->transform().SetPositionAndRotation(p.dropPos->position(), p.dropPos->rotation());
}

void Vehical::SetReturnPickupDrop() {
    const PickupDrop& p = _PickupDrop;
    if (p.pickup && p.returnPickup) {
        engine::Transform& marker = p.pickup->transform();
        marker.SetPosition(p.returnPickup->position());
        engine::Vec3 local = marker.localPosition();
        local.y = 0.f;
        marker.SetLocalPosition(local);
        marker.SetRotation(p.returnPickup->rotation());
    }
    if (p.drop && p.returnDrop)
        p.drop->transform().SetPositionAndRotation(p.returnDrop->position(),
                                                   p.returnDrop->rotation());
}

void Vehical::ToogleRB() {
    if (!pickupDropArea || pickupDropArea->childCount() == 0) return;
    auto* trigger = pickupDropArea->child(0).GetComponent<engine::BoxCollider>();
    if (!trigger) return;
    trigger->SetEnabled(false);
    // The zone is held by handle because it may be destroyed during the delay. The call is tied to
    // the vehicle's object, so killing that object's tweens in the meantime would leave the
    // trigger off.
    engine::ObjectHandle zone = pickupDropArea->child(0).handle();
    engine::Tweens::DelayedCall(kTriggerOffSeconds, [zone] {
        if (engine::SceneObject* o = zone.Get())
            if (auto* box = o->GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
    }).SetTarget(object());
}
