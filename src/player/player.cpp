/*
 * Drives the player figure on foot, with luggage and in vehicles. OnUpdate turns input into
 * walking, while isDriving and the enabled state of the character controller decide whether that
 * movement takes effect. A controller hit on a vehicle leads to Board, which parents the player to
 * it and hands the camera over; OnGetOut reverses this, and AfterStepOut gives control back once
 * the step to the ground is finished. isReadyDrive links these parts: it is cleared by boarding
 * and by picking up luggage, and set again after a delay. The luggage list is a stack, and the
 * carry pose and balloon follow whether it is empty.
 */
#include "player/player.h"

#include <cmath>
#include <string>

#include "core/game_manager.h"
#include "core/main_camera.h"
#include "core/prefs_key.h"
#include "core/save_store.h"
#include "core/tutorial_manager.h"
#include "core/ui_manager.h"
#include "core/upgrade_manager.h"
#include "framework/audio_manager.h"
#include "framework/extentions.h"
#include "framework/smooth_damp.h"
#include "luggage/luggage_helper.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/controller_hit.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigid_body.h"
#include "platform/services/haptics.h"
#include "platform/ui/text.h"
#include "player/vehical.h"

using TAVRIN::Extentions;

namespace {
constexpr int kCarryLayer = 1;
constexpr int kPlayerUpgrade = 3;
constexpr float kCarryBlend = 0.7f;
constexpr float kItemTurn = 0.5f;
constexpr float kItemJump = 0.4f;
constexpr float kStationMove = 0.5f;
constexpr float kSeatMove = 0.3f;
constexpr float kSeatTurn = 0.25f;
constexpr float kCameraToVehicle = 0.5f;
constexpr float kCameraToPlayer = 1.f;
constexpr float kStepOut = 0.5f;
constexpr float kReboardDelay = 2.f;
// Position on y and every rotation frozen.
constexpr int kDrivenConstraints =
    engine::RigidBody::kFreezePositionY | engine::RigidBody::kFreezeRotation;
constexpr const char* kLocomotion = "Locomotion";
constexpr const char* kDriving = "Driving";
}  // namespace

void Player::TakeManagers() {
    if (!_gameManager) _gameManager = GameManager::Instance();
    if (!_uiManager) _uiManager = UIManager::Instance();
    if (!_audioManager) _audioManager = AudioManager::Instance();
    if (!_mainCamera) _mainCamera = MainCamera::Instance();
}

// Gives 0 when there is no upgrade manager or its list has fewer than four entries, so the text
// then reads like "2/0".
int Player::capacity() const {
    const UpgradeManager* upgrades = UpgradeManager::Instance();
    if (!upgrades || upgrades->_Upgrades.size() <= kPlayerUpgrade) return 0;
    return upgrades->_Upgrades[kPlayerUpgrade]._UpgradeData.capacity;
}

engine::SceneObject* Player::balloon() const {
    return capacityText ? capacityText->object().parent() : nullptr;
}

void Player::UpdateCapacityText() {
    if (capacityText)
        capacityText->SetText(std::to_string(lauggages.size()) + "/" + std::to_string(capacity()));
}

// Handles the capacity event, which is raised for other upgrades too, hence the index test. The
// text uses the number passed in rather than asking capacity() again.
void Player::SetCapacityText(int index, int newCapacity) {
    if (index != kPlayerUpgrade || !capacityText) return;
    capacityText->SetText(std::to_string(lauggages.size()) + "/" + std::to_string(newCapacity));
}

void Player::SetControllerEnabled(bool enabled) {
    if (_CharacterController) _CharacterController->SetEnabled(enabled);
}

void Player::PlaySelection() {
    if (!_audioManager) return;
    _audioManager->OnVibrate(engine::HapticKind::Selection);
    _audioManager->Play("Stack");
}

void Player::OnStart() {
    TakeManagers();
    isReadyDrive = true;
    Extentions::Hide(balloon());
    UpdateCapacityText();
    if (UpgradeManager* upgrades = UpgradeManager::Instance()) {
        // Nothing here removes the subscription, so the handler tests the handle before it touches
        // this, which may be destroyed by then.
        engine::ObjectHandle self = object().handle();
        upgrades->OnCapacityChange += [self, this](int index, int newCapacity) {
            if (self.Alive()) SetCapacityText(index, newCapacity);
        };
    }
    const int layout = _gameManager ? _gameManager->level : 0;
    engine::LogInfo("------------------------>_gameManager.level" + std::to_string(layout));
    // A level outside the list, or an entry without a reference, leaves the player where the scene
    // placed it.
    if (layout >= 0 && layout < static_cast<int>(_LevelPositions.size()) &&
        _LevelPositions[static_cast<size_t>(layout)].reference) {
        // The controller is off while the position is set directly and on again right after. Keep
        // the two calls paired: Move does nothing while it is off.
        SetControllerEnabled(false);
        Extentions::SetPosition(transform(),
                                *_LevelPositions[static_cast<size_t>(layout)].reference);
        SetControllerEnabled(true);
    }
}

void Player::Move(const engine::Vec3& motion) {
    if (_CharacterController && _CharacterController->isActiveAndEnabled())
        _CharacterController->Move(motion);
}

void Player::OnUpdate() {
    if (levelComplete) return;
    // Comes before the driving test, so the balloon keeps facing the camera's reference point in a
    // vehicle as well.
    if (engine::SceneObject* b = balloon(); b && _mainCamera)
        b->transform().LookAt(_mainCamera->capacityBalloonOffset);
    if (isDriving) return;

    float h = 0.f, v = 0.f;
    const auto* input = world()->GetSubsystem<engine::Input>();
    // Dropping the input leaves both axes at 0 instead of leaving the method, so the fall and the
    // Locomotion value below are still updated and the figure goes idle.
    if (_uiManager && _uiManager->controlsHeld()) input = nullptr;
    if (input) {
        h = input->GetAxis(_mainCamera ? std::string_view(_mainCamera->horizontal)
                                       : engine::Input::kHorizontal);
        v = input->GetAxis(_mainCamera ? std::string_view(_mainCamera->vertical)
                                       : engine::Input::kVertical);
    }
    dir = engine::Vec3(h, 0.f, v);
    const float dt = world()->clock().deltaTime();
    const float deflection = glm::length(dir);
    // Below the dead zone the figure keeps its last heading; with both axes at 0, atan2 would give
    // 0 and turn it towards +z.
    if (deflection > kTurnDeadZone) {
        // Yaw is measured from +z towards +x, hence the swapped arguments: h = 0, v = 1 gives 0
        // degrees and h = 1, v = 0 gives 90.
        const float targetYaw = glm::degrees(std::atan2(h, v));
        const float yaw = transform().localEulerAngles().y;
        const float turned =
            TAVRIN::SmoothDamp::Angle(yaw, targetYaw, smoothVelocity, smoothSpeed, dt);
        transform().SetLocalEulerAngles({0.f, turned, 0.f});
    }
    // dir is not normalized, so half a deflection walks at half of playerSpeed.
    Move(dir * dt * playerSpeed);
    // The fall speed keeps growing: the controller stands on the floor anyway.
    playerVelocity.y += gravityValue * dt;
    // Only the line above ran since the move before.
    if (_CharacterController && _CharacterController->isActiveAndEnabled())
        _CharacterController->MoveAgain(playerVelocity * dt);
    if (anim) anim->SetFloat(kLocomotion, deflection);
}

void Player::OnControllerHit(const engine::ControllerHit& hit) {
    if (isDriving || !isReadyDrive || !hit.collider) return;
    // Searches the parents as well, because the collider that was hit may sit on a child part of
    // the vehicle.
    Vehical* vehicle = hit.collider->object().GetComponentInParent<Vehical>();
    if (!vehicle) return;
    Board(*vehicle);
}

// Returns the tutorial only up to customLevel 1, so on later levels callers get null and skip the
// guide line.
TutorialManager* Player::GuideOnThisLevel() const {
    const GameManager* gm = _gameManager ? _gameManager : GameManager::Instance();
    if (!gm || gm->customLevel > 1) return nullptr;
    return TutorialManager::Instance();
}

// Both refusals come before any state changes, so a rejected boarding leaves the player walking as
// before. After them the order matters: control is taken away first, then the player is parented,
// and then the move to the seat starts.
void Player::Board(Vehical& vehicle) {
    if (!lauggages.empty()) {
        if (_uiManager) _uiManager->ShowNotification("Put Luggages First");
        return;
    }
    if (vehicle._VehicalType == VehicalType::Bus && vehicle.HiredDriverBusy()) return;

    isReadyDrive = false;
    SetControllerEnabled(false);
    isDriving = true;
    Extentions::Show(getOutButton);
    _Vehical = &vehicle;
    if (vehicle.rb) {
        // Physics can now push the body along x and z only; it can neither lift nor turn it.
        vehicle.rb->constraints = kDrivenConstraints;
        vehicle.rb->isKinematic = false;
        vehicle.rb->collisionDetectionMode =
            engine::RigidBody::CollisionDetection::ContinuousDynamic;
    }

    // Has to precede the seat move, whose end point is a local position under the new parent.
    object().SetParent(&vehicle.object(), true);
    if (MainCamera* cam = _mainCamera) {
        cam->isSiting = true;
        cam->transform().SetPosition(vehicle.transform().position() + cam->offset);
        cam->target = &vehicle.transform();
        // The goal is worked out once, from the offset at this moment: (0, 10, -8) with a scale of
        // 1.5 ends at (0, 15, -12).
        engine::Tweens::Vector3([cam] { return cam->offset; },
                                [cam](const engine::Vec3& o) { cam->offset = o; },
                                cam->offset * vehicle.CameraOffsetScale(), kCameraToVehicle)
            .SetEase(engine::Ease::Linear)
            .SetTarget(cam->object());
    }
    Extentions::Show(vehicle.pickupDropArea);
    if (TutorialManager* guide = GuideOnThisLevel()) guide->HideLine();

    engine::ObjectHandle car = vehicle.object().handle();
    // Looks the vehicle up again when the seat move ends, since it may have been destroyed
    // meanwhile.
    auto vehicleOf = [car] {
        engine::SceneObject* o = car.Get();
        return o ? o->GetComponent<Vehical>() : nullptr;
    };
    const engine::Vec3 seat =
        vehicle.playerPos ? vehicle.playerPos->transform().localPosition() : engine::Vec3(0.f);
    // A bus passenger keeps the walking animator state, while other vehicles switch to the Driving
    // pose and turn the figure to face along the vehicle. In both branches OnPlayerBoarded is
    // called at once and OnPlayerSeated only when the 0.3 s move is done.
    if (vehicle._VehicalType == VehicalType::Bus) {
        engine::Tweens::LocalMove(transform(), seat, kSeatMove)
            .SetEase(engine::Ease::Linear)
            .SetTarget(object())
            .OnComplete([this, vehicleOf] {
                if (Vehical* v = vehicleOf()) v->OnPlayerSeated(*this);
                // OnUpdate returns early while driving and no longer writes this value, so without
                // the reset the figure would go on walking in its seat.
                if (anim) anim->SetFloat(kLocomotion, 0.f);
            });
        vehicle.OnPlayerBoarded(*this);
        vehicle.ToogleRB();
        return;
    }
    vehicle.OnPlayerBoarded(*this);
    engine::Tweens::LocalMove(transform(), seat, kSeatMove)
        .SetEase(engine::Ease::Linear)
        .SetTarget(object())
        .OnStart([this] {
            if (anim) anim->SetBool(kDriving, true);
            engine::Tweens::LocalRotate(transform(), engine::kIdentityQuat, kSeatTurn)
                .SetTarget(object());
        })
        .OnComplete([this, vehicleOf] {
            if (Vehical* v = vehicleOf()) v->OnPlayerSeated(*this);
        });
}

void Player::OnGetOut() {
    // _Vehical is not cleared on leaving, so isDriving is the test that stops a second call from
    // getting out twice.
    if (!isDriving || !_Vehical) return;
    if (TutorialManager* guide = GuideOnThisLevel(); guide && !guide->isHide) guide->ShowLine();
    Vehical& vehicle = *_Vehical;
    if (_audioManager) _audioManager->Stop("Engine");
    Extentions::Hide(getOutButton);
    // OnUpdate reads input again from here on, but the controller stays off until AfterStepOut, so
    // the player cannot walk away during the step.
    isDriving = false;
    vehicle.isDriving = false;
    if (vehicle.rb) {
        // A kinematic body is not moved by forces or collisions, so the vehicle stays where it was
        // left.
        vehicle.rb->isKinematic = true;
        vehicle.rb->collisionDetectionMode =
            engine::RigidBody::CollisionDetection::ContinuousSpeculative;
    }
    if (_mainCamera) _mainCamera->isSiting = true;
    // Detached before the step, so that any movement of the vehicle no longer carries the player
    // along.
    object().SetParent(nullptr, true);
    Extentions::Hide(vehicle.pickupDropArea);
    vehicle.OnPlayerGetOut(*this);

    // Out on the vehicle's right, onto the ground it stands on: a step along
    // the world's x axis would land inside a vehicle driven along x.
    engine::Vec3 out = transform().position() + vehicle.transform().right() * vehicle.getOutSide;
    out.y = vehicle.transform().position().y;
    engine::ObjectHandle car = vehicle.object().handle();
    auto stepOut = engine::Tweens::Move(transform(), out, kStepOut).SetTarget(object());
    auto followPlayer = [this] {
        if (_mainCamera) _mainCamera->target = &transform();
    };
    stepOut.OnComplete([this, car] {
        AfterStepOut();
        if (engine::SceneObject* o = car.Get())
            if (auto* v = o->GetComponent<Vehical>()) v->OnPlayerOut(*this);
    });
    // Boarding a bus never set the Driving pose, so the camera can switch at once. For other
    // vehicles the switch waits for the step to start, together with leaving the pose.
    if (vehicle._VehicalType == VehicalType::Bus) {
        followPlayer();
    } else {
        stepOut.OnStart([this, followPlayer] {
            if (anim) anim->SetBool(kDriving, false);
            followPlayer();
        });
    }
    // Stepping out ends right beside the vehicle, where a touch would board it again at once. The
    // 2 s also outlast the 0.5 s step and the 1 s camera return, so the next Board scales the
    // walking offset and not one still enlarged for the vehicle.
    engine::Tweens::DelayedCall(kReboardDelay, [this] { isReadyDrive = true; })
        .SetRealTime(true)
        .SetTarget(object());
}

void Player::AfterStepOut() {
    SetControllerEnabled(true);
    MainCamera* cam = _mainCamera;
    if (!cam) {
        transform().SetLocalScale(engine::Vec3(1.f));
        return;
    }
    cam->isSiting = false;
    engine::ObjectHandle self = object().handle();
    // Brings the offset back to the walking value in cam->player, undoing the scale applied in
    // Board. The player's own scale is reset when this ends, or straight away when there is no
    // camera.
    engine::Tweens::Vector3([cam] { return cam->offset; },
                            [cam](const engine::Vec3& o) { cam->offset = o; }, cam->player,
                            kCameraToPlayer)
        .SetEase(engine::Ease::OutBack)
        .SetTarget(cam->object())
        .OnComplete([self] {
            if (engine::SceneObject* o = self.Get())
                o->transform().SetLocalScale(engine::Vec3(1.f));
        });
}

void Player::SecurityScannerMove(const engine::Vec3& pos, float min, float max) {
    const float z = transform().position().z;
    if (!(z >= min || z <= max)) return;
    // With the controller off, the walking in OnUpdate cannot pull against the 0.5 s slide.
    // Control returns only when the tween completes.
    SetControllerEnabled(false);
    engine::Tweens::Move(transform(), pos, kStationMove).SetTarget(object()).OnComplete([this] {
        SetControllerEnabled(true);
    });
}

// Casts a ray down from the player's position and tests the tag of what it hits. A maxDistance of
// 0 or less turns the check off.
bool Player::IsAdTrigger() const {
    engine::World* w = world();
    if (!w || maxDistance <= 0.f) return false;
    engine::RaycastHit hit;
    if (!engine::PhysicsWorld::Of(*w).Raycast(transform().position(), -transform().up(),
                                              maxDistance, hit))
        return false;
    return hit.CompareTag("AdTrigger");
}

void Player::TweenCarryWeight(float to) {
    if (!anim) return;
    engine::Animator* a = anim;
    // Starts from the layer's current weight, so picking up again while the arms are still going
    // down blends on without a jump.
    engine::Tweens::Float([a] { return a->GetLayerWeight(kCarryLayer); },
                          [a](float w) { a->SetLayerWeight(kCarryLayer, w); }, to, kCarryBlend)
        .SetTarget(a->object());
}

// Puts an item on top of the carried pile. Capacity is not tested here, so the caller has to do it
// first.
void Player::AddLauggage(engine::SceneObject& item) {
    if (!isHoldLauggage) {
        Extentions::Show(balloon());
        isHoldLauggage = true;
        TweenCarryWeight(1.f);
    }
    isReadyDrive = false;
    PlaySelection();
    engine::SceneObject* anchor = lauggagePoint ? lauggagePoint : &object();
    item.SetParent(anchor, true);
    lauggages.push_back(&item);
    // Stops whatever still moves the item from its last place. It must run before the two tweens
    // below, which share the same target and would be killed with it.
    engine::Tweens::KillTarget(item);
    engine::Tweens::LocalRotate(item.transform(), engine::Vec3(-90.f, 0.f, 90.f), kItemTurn)
        .SetTarget(item);
    // Counted after the push, so the first item sits one kStackStep up and the third three steps.
    const float n = static_cast<float>(lauggages.size());
    const engine::Vec3 top = anchor->transform().localPosition() + engine::kUp * (kStackStep * n);
    engine::Tweens::LocalJump(item.transform(), top, 1.f, 1, kItemJump).SetTarget(item);
    UpdateCapacityText();
}

// Last in, first out; null when nothing is carried. The item is still parented to the carry point,
// so the caller has to move it to its new place.
engine::SceneObject* Player::TakeTopLauggage() {
    if (lauggages.empty()) return nullptr;
    engine::SceneObject* item = lauggages.back();
    lauggages.pop_back();
    PlaySelection();
    UpdateCapacityText();
    if (lauggages.empty()) {
        Extentions::Hide(balloon());
        isHoldLauggage = false;
        TweenCarryWeight(0.f);
        // Driving is allowed again only after the 0.7 s in which the carry pose fades out.
        engine::Tweens::DelayedCall(kCarryBlend, [this] {
            isReadyDrive = true;
        }).SetTarget(object());
    }
    return item;
}

void Player::OnTriggerEnter(engine::Collider& other) {
    // Visits are noted only while showArea is on and a save store exists. The flags are set in
    // memory, and just for places the store does not yet list as visited; nothing is saved here.
    if (!_gameManager || !_gameManager->showArea || !SaveStore::installed()) return;
    const engine::SceneObject& o = other.object();
    if (o.CompareTag("Baggage") && !isVisitedBaggage &&
        !SaveStore::GetBool(PrefsKey::VisitBaggage, false))
        isVisitedBaggage = true;
    if (o.CompareTag("DutyFreeShop") && !isVisitedDutyFree &&
        !SaveStore::GetBool(PrefsKey::VisitDutyFree, false))
        isVisitedDutyFree = true;
}

void Player::DeclareFields(engine::Fields<Player>& f) {
    // The base class adds its own fields first. The list below holds set-up values and references;
    // running state such as lauggages and isDriving is left out.
    Singleton<Player>::DeclareFields(f);
    f.Field("_LevelPositions", &Player::_LevelPositions)
        .Field("anim", &Player::anim)
        .Field("_CharacterController", &Player::_CharacterController)
        .Field("playerSpeed", &Player::playerSpeed)
        .Field("gravityValue", &Player::gravityValue)
        .Field("smoothSpeed", &Player::smoothSpeed)
        .Field("jumpHeight", &Player::jumpHeight)
        .Field("getOutButton", &Player::getOutButton)
        .Field("lauggagePoint", &Player::lauggagePoint)
        .Field("capacityText", &Player::capacityText)
        .Field("_Collider", &Player::_Collider)
        .Field("confetti", &Player::confetti)
        .Field("maxDistance", &Player::maxDistance)
        .Field("_luggageHelper", &Player::_luggageHelper);
}
