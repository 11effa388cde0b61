#pragma once
// UpgradeManager: the upgrade box. Locked at the start of a level, it is
// revealed during progression (UnlockUpgrade) and carries the five upgrade
// entries whose capacities the player, the vehicles and the stations read.
// What exists so far is the reveal, the saved lock, the per-layout placement
// and the entries' records with the OnCapacityChange event; the panel, the
// purchases and the clerk hiring come with the upgrade panel's own code.
// A scene singleton referring to scene objects.

#include <string>
#include <string_view>
#include <vector>

#include "core/level_unlock_objects.h"
#include "core/save_records.h"
#include "framework/game_event.h"
#include "framework/singleton.h"
#include "platform/core/component.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"

// One entry of the panel: its save suffix and analytics name, and its record.
struct Upgrades {
    static constexpr std::string_view kTypeName = "Upgrades";
    std::string name;
    UpgradeData _UpgradeData;

    static void DeclareFields(engine::Fields<Upgrades>& f) {
        f.Field("name", &Upgrades::name).Field("_UpgradeData", &Upgrades::_UpgradeData);
    }
};

class UpgradeManager : public engine::ComponentOf<UpgradeManager, Singleton<UpgradeManager>> {
public:
    static constexpr std::string_view kTypeName = "UpgradeManager";

    std::vector<LevelPositions> _LevelPositions;
    // (entry index, new capacity), after every purchase.
    TAVRIN::GameEvent<int, int> OnCapacityChange;
    bool isLock = true;
    engine::SceneObject* upgradeBox = nullptr;
    engine::ParticleSystem* confetti = nullptr;
    engine::Collider* _BoxCollider = nullptr;
    std::vector<Upgrades> _Upgrades;
    std::vector<engine::SceneObject*> lockImage;
    engine::SceneObject* Arrow = nullptr;
    engine::SceneObject* TutorialThumb = nullptr;

    // Reveals the box; with tweenCamera the camera first turns to it.
    void UnlockUpgrade(bool tweenCamera);

    void OnStart() override;

    static void DeclareFields(engine::Fields<UpgradeManager>& f);

private:
    void Reveal();
    // Locked or unlocked look without animation, for the start.
    void ShowState();
};
