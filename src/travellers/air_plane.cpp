#include "travellers/air_plane.h"

#include "platform/core/log.h"
#include "platform/core/tweens.h"

void AirPlane::Takeoff(float start) {
    if (!pathFollower) {
        engine::LogError(
            "AirPlane on '" + object().path() +
            "' has no pathFollower: point it at the aeroplane's PathFollower in the scene");
        return;
    }
    engine::PathFollower* follower = pathFollower;
    follower->SetPercent(start);
    engine::Tweens::Float([follower] { return follower->percent; },
                          [follower](float p) { follower->SetPercent(p); }, 1.f, kTakeoffSeconds)
        .SetEase(engine::Ease::Linear)
        .SetTarget(object());
}
