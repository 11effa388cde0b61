/*
 * Drives the camera in one of several modes, chosen by flags that the per-step callbacks test:
 * isAnimate leaves the transform to a tween, followVIP and isTakingOff only turn the camera, and
 * otherwise it follows target. Following runs in OnPhysicsStep while isSiting and in OnLateUpdate
 * when not, so the two never move it under the same flags. OnStart loads the layout's record
 * first, because the follow and the landing shot read offset and currentRotation. The shots chain
 * through tween completion callbacks, with prePosition carrying the return point from start to
 * end.
 */
#include "core/main_camera.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/prefs_key.h"
#include "core/save_store.h"
#include "core/ui_manager.h"
#include "framework/extentions.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/tweens.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "travellers/air_plane.h"
#include "travellers/traveller.h"

using engine::Tweens;
using engine::Vec3;

void MainCamera::DeclareFields(engine::Fields<MainCamera>& f) {
    Singleton<MainCamera>::DeclareFields(f);
    f.Field("_LevelCameras", &MainCamera::_LevelCameras)
        .Field("horizontal", &MainCamera::horizontal)
        .Field("vertical", &MainCamera::vertical)
        .Field("capacityBalloonOffset", &MainCamera::capacityBalloonOffset)
        .Field("offset", &MainCamera::offset)
        .Field("target", &MainCamera::target)
        .Field("smoothSpeed", &MainCamera::smoothSpeed)
        .Field("bus", &MainCamera::bus)
        .Field("lauggages", &MainCamera::lauggages)
        .Field("lookPoint", &MainCamera::lookPoint)
        .Field("lookSpeed", &MainCamera::lookSpeed)
        .Field("BaggageCamPos", &MainCamera::BaggageCamPos)
        .Field("DutyFreeCamPos", &MainCamera::DutyFreeCamPos)
        .Field("cafeSitPos", &MainCamera::cafeSitPos)
        .Field("showSpeed", &MainCamera::showSpeed)
        .Field("followVIP", &MainCamera::followVIP)
        .Field("vip", &MainCamera::vip);
}

void MainCamera::OnStart() {
    // The scene's own offset stands in as the walking offset, so the early return below still
    // leaves a usable value.
    player = offset;
    const GameManager* gm = GameManager::Instance();
    const int layout = gm ? gm->level : 0;
    engine::LogInfo("MainCamera: layout " + std::to_string(layout));
    if (layout < 0 || layout >= static_cast<int>(_LevelCameras.size())) {
        engine::LogError("MainCamera on '" + object().path() +
                         "' has no _LevelCameras entry for layout " + std::to_string(layout) +
                         "; the scene needs one record per layout");
        return;
    }
    const LevelCamera& lc = _LevelCameras[static_cast<size_t>(layout)];
    if (lc.reference) {
        transform().SetRotation(lc.reference->rotation());
        // OnLanding rotates back to this value, so it comes from the same reference the camera
        // starts with.
        currentRotation = engine::EulerFromQuat(lc.reference->rotation());
    }
    offset = player = lc.offset;
    horizontal = lc.horizontal;
    vertical = lc.vertical;
    if (auto* input = world()->GetSubsystem<engine::Input>()) {
        // Written whether true or false, so a layout without inversion also clears one set
        // earlier.
        input->SetInverted(engine::Input::kHorizontal, lc.horizontalInvert);
        input->SetInverted(engine::Input::kVertical, lc.verticalInvert);
    }
    capacityBalloonOffset = lc.capacityBalloonOffset;
}

void MainCamera::OnPhysicsStep() {
    if (!isSiting || isTakingOff || isAnimate || followVIP || !target) return;
    // Share of the remaining gap closed per step: if the step were 0.02 s, a smoothSpeed of 5
    // gives t = 0.1, and a gap of 10 units shrinks to 9. The clamp keeps a high speed from
    // overshooting.
    const float t = std::clamp(engine::Clock::kPhysicsStep * smoothSpeed, 0.f, 1.f);
    transform().SetPosition(glm::mix(transform().position(), target->position() + offset, t));
}

void MainCamera::OnLateUpdate() {
    if (isAnimate) return;
    const float dt = world()->clock().deltaTime();
    if (followVIP) {
        if (vip) {
            const engine::Transform& v = vip->transform();
            // Aims at half of lookPoint ahead of the VIP: with the default 10, five times its
            // forward vector.
            TurnToward(v.position() + v.forward() * lookPoint * 0.5f, dt);
        }
        return;
    }
    if (isTakingOff) {
        if (AirPlane* plane = AirPlane::Instance()) {
            const engine::Transform& p = plane->transform();
            TurnToward(p.position() + p.forward() * lookPoint, dt);
        }
        return;
    }
    if (!target || isSiting) return;
    const Vec3 goal = target->position() + offset;
    const Vec3 now = transform().position();
    const float t = std::clamp(dt * smoothSpeed, 0.f, 1.f);
    // x and z lock to the goal at once and only the height is eased. With dt 0.02 and smoothSpeed
    // 5, a camera 2 units too low rises by 0.2 this frame.
    transform().SetPosition({goal.x, now.y + (goal.y - now.y) * t, goal.z});
}

void MainCamera::TurnToward(const Vec3& point, float dt) {
    const Vec3 direction = point - transform().position();
    // A point at the camera's own position gives no direction to look in, so the rotation is left
    // alone.
    if (glm::length(direction) < 1e-5f) return;
    // With lookSpeed 2, a frame of 0.5 s already gives t = 1, the whole turn; the clamp stops
    // longer frames from going past it.
    const float t = std::clamp(dt * lookSpeed, 0.f, 1.f);
    transform().SetRotation(glm::slerp(transform().rotation(), engine::LookRotation(direction), t));
}

void MainCamera::OnTakingOff() {
    // The flag has to be up before the tweens run, or the follow code would overwrite the position
    // they set.
    BeginAnimate();
    // OnLanding flies back to this point, so it is stored before the camera starts to move.
    prePosition = transform().position();
    const GameManager* gm = GameManager::Instance();
    const int custom = gm ? gm->customLevel : 0;
    AirPlane* plane = AirPlane::Instance();
    if ((custom == 1 || custom == 3) && plane && plane->object().childCount() > 0)
        plane->object().child(0).transform().SetLocalRotation(engine::kIdentityQuat);

    // Both tweens last one second, so a single callback on the rotation serves for the pair.
    Tweens::Move(transform(), kTakeOffPosition, 1.f).SetEase(engine::Ease::Linear);
    Tweens::Rotate(transform(), kTakeOffRotation, 1.f)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this] {
            // Hands the camera from the tweens to OnLateUpdate, which tracks the plane only once
            // isAnimate is down. EndAnimate is not used here because the joystick has to stay
            // hidden during the flight.
            isAnimate = false;
            isTakingOff = true;
            if (AirPlane* p = AirPlane::Instance()) p->Takeoff(0.48f);
        });
}

void MainCamera::OnLanding() {
    // Raises the flag alone, since OnTakingOff has already hidden the joystick.
    isAnimate = true;
    Tweens::Move(transform(), prePosition, 1.f).SetEase(engine::Ease::OutExpo);
    Tweens::Rotate(transform(), currentRotation, 1.f)
        .SetEase(engine::Ease::OutExpo)
        .OnComplete([this] {
            // Both flags fall in the same callback, so the next OnLateUpdate goes on to follow
            // target instead of aiming at the plane.
            isTakingOff = false;
            EndAnimate();
            const GameManager* gm = GameManager::Instance();
            AirPlane* plane = AirPlane::Instance();
            if (gm && gm->customLevel == 3 && plane && plane->object().childCount() > 0)
                plane->object().child(0).transform().SetLocalEulerAngles({0.f, 90.f, 0.f});
            // The next arrival flight's travellers and suitcases come out.
            if (gm && (gm->customLevel == 1 || gm->customLevel == 3) && plane) {
                plane->StartRoutine(plane->SpawnTraveller());
                plane->StartRoutine(plane->SpawnLauggage());
            }
        });
}

void MainCamera::ShowBaggageArea() {
    if (!BaggageCamPos) {
        engine::LogWarning("MainCamera: ShowBaggageArea needs BaggageCamPos set in the scene");
        return;
    }
    prePosition = transform().position();
    SaveStore::SetBool(PrefsKey::VisitBaggage, true);
    BeginAnimate();
    const Vec3 spot = BaggageCamPos->position();
    // Only x and z come from the spot; the camera keeps its height. The duration follows from the
    // distance: at a showSpeed of 10, a spot 30 units away takes 3 seconds.
    Tweens::Move(transform(), {spot.x, transform().position().y, spot.z}, showSpeed)
        .SetSpeedBased()
        .OnComplete([this] {
            if (UIManager* ui = UIManager::Instance())
                ui->ShowNotification("Collect Money From Baggage");
            Tweens::DelayedCall(3.f,
                                [this] {
                                    // ShowDutyFreeArea sets this key, so once that area has been
                                    // visited the baggage tour flies straight back.
                                    if (SaveStore::GetBool(PrefsKey::VisitDutyFree, false)) {
                                        FlyBack(0.f);
                                    } else {
                                        // Keeps ShowDutyFreeArea from storing the baggage spot as
                                        // the return point; the flight back should end where the
                                        // tour began.
                                        isPrePosSet = true;
                                        ShowDutyFreeArea();
                                    }
                                })
                .SetRealTime(true)
                .SetTarget(object());
        });
}

void MainCamera::ShowDutyFreeArea() {
    if (!DutyFreeCamPos) {
        engine::LogWarning("MainCamera: ShowDutyFreeArea needs DutyFreeCamPos set in the scene");
        return;
    }
    if (!isPrePosSet) prePosition = transform().position();
    BeginAnimate();
    SaveStore::SetBool(PrefsKey::VisitDutyFree, true);
    const Vec3 spot = DutyFreeCamPos->position();
    Tweens::Move(transform(), {spot.x, transform().position().y, spot.z}, showSpeed)
        .SetSpeedBased()
        .OnComplete([this] {
            if (UIManager* ui = UIManager::Instance())
                ui->ShowNotification("Unlock Dutyfree Shops");
            // Returns 5 units per second faster than the outward flight: 15 with the default
            // showSpeed.
            Tweens::DelayedCall(3.f, [this] { FlyBack(5.f); }).SetTarget(object());
        });
}

// Last leg of both tours: on arrival EndAnimate lets following resume and brings the joystick
// back.
void MainCamera::FlyBack(float extraSpeed) {
    Tweens::Move(transform(), prePosition, showSpeed + extraSpeed)
        .SetSpeedBased()
        .OnComplete([this] { EndAnimate(); });
}

void MainCamera::BeginAnimate() {
    isAnimate = true;
    SetJoystickShown(false);
}

void MainCamera::EndAnimate() {
    isAnimate = false;
    SetJoystickShown(true);
}

// Static, so PauseMenu can call it without a camera instance.
void MainCamera::SetJoystickShown(bool shown) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (shown) {
        TAVRIN::Extentions::Show(ui->joyStick);
    } else {
        TAVRIN::Extentions::Hide(ui->joyStick);
    }
}
