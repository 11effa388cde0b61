#pragma once
// Cutscene: the loader scene's intro. It plays a globe-and-aeroplane
// animation picked at random from its variants while the level scene loads
// in the background with its activation held; when the animation ends the
// level scene is let in. Before loading it clears the save store when a
// level has just been completed, keeping only the keys that carry over.
//
// "Just completed" is the marker GameManager::kLevelClearPending, which only
// GameManager.LevelComplete writes, together with the next level, in one
// save. GameFirstStart is still written as before, but it does not decide:
// the loader writes it false on every normal launch, and a launch killed
// before its first save would otherwise wipe the level it was playing.
//
// It sits on the globe object. It refers to the aeroplane model and the two
// markers (scene objects) and shares the background load with the scene
// manager.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/cutscene_tweens.h"
#include "platform/core/behaviour.h"
#include "platform/core/component.h"
#include "platform/data/scene_load_operation.h"

class Cutscene : public engine::ComponentOf<Cutscene, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "Cutscene";

    engine::Transform* plane = nullptr;
    std::vector<Tweens> _Tweens;
    Tweens currentTween;
    engine::Transform* fromLocation = nullptr;
    engine::Transform* toLocation = nullptr;
    std::shared_ptr<engine::SceneLoadOperation> _operation;
    bool debug = false;
    int TweenIndex = 0;

    // Further keys the player keeps from level to level (the settings
    // panel's switches, the reward items' progress); copied back as stored
    // when present.
    std::vector<std::string> carryOverKeys;

    // Clears the store for the next level, keeping Level, the sound,
    // vibration, free-hire, tutorial and review flags and the keys of
    // `alsoKeep` that exist, and writes "FirstTime" = false.
    static void ClearForNextLevel(const std::vector<std::string>& alsoKeep = {});

    void OnStart() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

    static void DeclareFields(engine::Fields<Cutscene>& f) {
        f.Field("plane", &Cutscene::plane)
            .Field("_Tweens", &Cutscene::_Tweens)
            .Field("fromLocation", &Cutscene::fromLocation)
            .Field("toLocation", &Cutscene::toLocation)
            .Field("debug", &Cutscene::debug)
            .Field("TweenIndex", &Cutscene::TweenIndex)
            .Field("carryOverKeys", &Cutscene::carryOverKeys);
    }

private:
    void PlayIntro();
    void PlayPlane();
    void LoadLevelScene();
};
