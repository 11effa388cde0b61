#pragma once
// Tweens: one variant of the loader's intro animation — the globe's turn,
// the aeroplane's starting rotation, the length, and the two markers'
// placements (scene objects whose pose is copied onto the markers). Plain
// scene data; the scene owns the objects it refers to.

#include <string_view>

#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/core/tweens.h"

struct Tweens {
    static constexpr std::string_view kTypeName = "Tweens";
    engine::Vec3 fromRotation{0};
    engine::Vec3 toRotation{0};
    engine::Vec3 planeRotation{0};
    float time = 4.f;
    engine::Transform* fromLocation = nullptr;
    engine::Transform* toLocation = nullptr;
    engine::RotateMode _RotateMode = engine::RotateMode::FastBeyond360;

    static void DeclareFields(engine::Fields<Tweens>& f) {
        f.Field("fromRotation", &Tweens::fromRotation)
            .Field("toRotation", &Tweens::toRotation)
            .Field("planeRotation", &Tweens::planeRotation)
            .Field("time", &Tweens::time)
            .Field("fromLocation", &Tweens::fromLocation)
            .Field("toLocation", &Tweens::toLocation)
            .Enum("_RotateMode", &Tweens::_RotateMode,
                  {{"Shortest", engine::RotateMode::Shortest},
                   {"FastBeyond360", engine::RotateMode::FastBeyond360},
                   {"Additive", engine::RotateMode::Additive}});
    }
};
