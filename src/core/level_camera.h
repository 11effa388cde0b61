#pragma once
// LevelCamera: one layout's camera set-up, read by MainCamera at its start.
// It refers to a scene object whose rotation is the layout's resting camera
// rotation; the scene owns it.

#include <string>
#include <string_view>

#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"

struct LevelCamera {
    static constexpr std::string_view kTypeName = "LevelCamera";
    std::string name;
    engine::Transform* reference = nullptr;
    // From the target to the camera.
    engine::Vec3 offset{0};
    // The joystick axes the player and the vehicles read, and their inversion.
    std::string horizontal = "Horizontal";
    std::string vertical = "Vertical";
    bool horizontalInvert = false;
    bool verticalInvert = false;
    // The point every capacity balloon faces.
    engine::Vec3 capacityBalloonOffset{0};

    static void DeclareFields(engine::Fields<LevelCamera>& f) {
        f.Field("name", &LevelCamera::name)
            .Field("reference", &LevelCamera::reference)
            .Field("offset", &LevelCamera::offset)
            .Field("horizontal", &LevelCamera::horizontal)
            .Field("vertical", &LevelCamera::vertical)
            .Field("horizontalInvert", &LevelCamera::horizontalInvert)
            .Field("verticalInvert", &LevelCamera::verticalInvert)
            .Field("capacityBalloonOffset", &LevelCamera::capacityBalloonOffset);
    }
};
