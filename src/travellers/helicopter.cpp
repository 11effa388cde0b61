/*
 * Flies a VIP off and brings the helicopter back through a chain of tweens, each started by the
 * completion of the one before. OnStart must have recorded the pad before FlyAway runs, since the
 * flight ends there. flying_ spans the whole chain.
 */
#include "travellers/helicopter.h"

#include "framework/extentions.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/navigation/nav_agent.h"
#include "travellers/bodyguard.h"
#include "travellers/traveller.h"

using engine::Tweens;
using TAVRIN::Extentions;

void Helicopter::OnStart() {
    initialPosition = transform().position();
    // Each additive turn adds 360 degrees, so the endless loop runs on without a jump. At 0.4 s a
    // turn that is 2.5 turns a second; zero or less leaves the rotor still.
    if (rotor && rotorTurnSeconds > 0.f)
        Tweens::Rotate(rotor->transform(), engine::Vec3(0.f, 360.f, 0.f), rotorTurnSeconds,
                       engine::RotateMode::Additive)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1)
            .SetTarget(*rotor);
}

void Helicopter::FlyAway(Traveller& vip) {
    for (Bodyguard* guard : vip._Bodyguards) {
        if (!guard) continue;
        if (guard->agent) guard->agent->SetEnabled(false);
        Extentions::Hide(guard);
    }
    Extentions::Hide(&vip);
    vip.object().SetParent(&object(), true);
    // Stays true for 2 + 6.5 + 4 + 4 = 16.5 s, until the landing tween completes.
    flying_ = true;
    engine::Transform& body = transform();
    const engine::Vec3 pad = initialPosition;
    Tweens::MoveY(body, body.position().y + kRise, kRiseSeconds)
        .SetTarget(object())
        .OnComplete([this, &body, pad] {
            Tweens::MoveZ(body, body.position().z + kFlight, kFlightSeconds)
                .SetTarget(object())
                .OnComplete([this, &body, pad] {
                    // Moved in one step, then held 20 units above the pad for the delay before it
                    // descends.
                    body.SetPosition(pad + engine::kUp * kReturnHeight);
                    Tweens::Move(body, pad, kLandSeconds)
                        .SetDelay(kReturnDelay)
                        .SetTarget(object())
                        .OnComplete([this] { flying_ = false; });
                });
        });
}
