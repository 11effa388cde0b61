#pragma once
// Arrow: a pointer object that keeps itself turned toward a target, such as
// the bouncing arrow over the upgrade box. Every frame it looks from its own
// position at `lookPoint`'s; without a target it keeps its rotation.
//
// A scene singleton referring to its target, which the scene owns.

#include <string_view>

#include "framework/singleton.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

class Arrow : public engine::ComponentOf<Arrow, Singleton<Arrow>> {
public:
    static constexpr std::string_view kTypeName = "Arrow";

    engine::SceneObject* lookPoint = nullptr;
    // Kept for the scene data; the arrow turns at once.
    float lookSpeed = 0.f;

    void OnUpdate() override;

    static void DeclareFields(engine::Fields<Arrow>& f) {
        Singleton<Arrow>::DeclareFields(f);
        f.Field("lookPoint", &Arrow::lookPoint).Field("lookSpeed", &Arrow::lookSpeed);
    }
};
