#pragma once
// The level records the game manager and the per-layout characters read
// from the scene. They only refer to scene objects; the scene owns them.
//
// UnlockObjects is one unlock group: the objects shown once the unlock
// counter passes the group's index. LevelUnlockObjects is one layout's
// progression: its groups in unlock order, the parallel "locked" visuals,
// and the parent of its starter cash piles. LevelPositions is one layout's
// start placement for a character that exists in both layouts.

#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

struct UnlockObjects {
    static constexpr std::string_view kTypeName = "UnlockObjects";
    std::vector<engine::SceneObject*> objects;

    static void DeclareFields(engine::Fields<UnlockObjects>& f) {
        f.Field("objects", &UnlockObjects::objects);
    }
};

struct LevelUnlockObjects {
    static constexpr std::string_view kTypeName = "LevelUnlockObjects";
    std::string name;
    std::vector<UnlockObjects> _UnlockObjects;
    // Parallel to _UnlockObjects: group j's placeholder, hidden when j is shown.
    std::vector<UnlockObjects> _lockImage;
    // Its children are the layout's starter cash piles.
    engine::SceneObject* startMoney = nullptr;

    static void DeclareFields(engine::Fields<LevelUnlockObjects>& f) {
        f.Field("name", &LevelUnlockObjects::name)
            .Field("_UnlockObjects", &LevelUnlockObjects::_UnlockObjects)
            .Field("_lockImage", &LevelUnlockObjects::_lockImage)
            .Field("startMoney", &LevelUnlockObjects::startMoney);
    }
};

struct LevelPositions {
    static constexpr std::string_view kTypeName = "LevelPositions";
    std::string name;
    // Whose world position and rotation are copied.
    engine::Transform* reference = nullptr;

    // Puts `object` where the entry of `layout` says; false (and the object
    // left alone) when the list has no such entry or it names no reference.
    static bool Place(engine::Transform& object, const std::vector<LevelPositions>& positions,
                      int layout) {
        if (layout < 0 || layout >= static_cast<int>(positions.size())) return false;
        const engine::Transform* reference = positions[static_cast<size_t>(layout)].reference;
        if (!reference) return false;
        object.SetPositionAndRotation(reference->position(), reference->rotation());
        return true;
    }

    static void DeclareFields(engine::Fields<LevelPositions>& f) {
        f.Field("name", &LevelPositions::name).Field("reference", &LevelPositions::reference);
    }
};
