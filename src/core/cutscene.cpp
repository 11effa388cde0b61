/*
 * Runs the loader scene: an animation and a background load start together, and the animation's
 * end lets the loaded level in. PlayIntro copies a variant into currentTween and turns this
 * object, PlayPlane follows from that tween's start, and the completion of its last turn releases
 * the load held in _operation. LoadLevelScene settles the save before it asks for the scene,
 * through ClearForNextLevel when a level was just completed.
 */
#include "core/cutscene.h"

#include "core/game_manager.h"
#include "core/prefs_key.h"
#include "core/save_store.h"
#include "framework/helper.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/scene_manager.h"

using engine::Vec3;

void Cutscene::OnStart() {
    PlayIntro();
    LoadLevelScene();
}

void Cutscene::PlayIntro() {
    if (_Tweens.empty()) {
        engine::LogError("Cutscene on '" + object().path() +
                         "' has no intro variants in _Tweens; add at least one so the loader plays "
                         "before the level opens");
        return;
    }
    // PlayPlane reads this copy later, from the tween's callback, so both parts play the same
    // variant.
    currentTween = _Tweens[static_cast<size_t>(
        TAVRIN::Helper::RandomInt(0, static_cast<int>(_Tweens.size())))];
    if (fromLocation && currentTween.fromLocation)
        fromLocation->SetPositionAndRotation(currentTween.fromLocation->position(),
                                             currentTween.fromLocation->rotation());
    if (toLocation && currentTween.toLocation)
        toLocation->SetPositionAndRotation(currentTween.toLocation->position(),
                                           currentTween.toLocation->rotation());

    transform().SetLocalEulerAngles(currentTween.fromRotation);
    engine::Tweens::LocalRotate(transform(), currentTween.toRotation, currentTween.time,
                                currentTween._RotateMode)
        .SetEase(engine::Ease::InOutQuad)
        .OnStart([this] { PlayPlane(); });
}

// With time = 4 the plane turns to a y angle of -90 during the first second, rests, and turns to
// -45 from second 3 to 4, ending with the globe. Its parent grows from nothing during the first
// second and shrinks to a tenth from second 3.
void Cutscene::PlayPlane() {
    const float time = currentTween.time;
    const Vec3 from = currentTween.planeRotation;
    if (!plane) {
        engine::LogError("Cutscene on '" + object().path() +
                         "' has no plane: point it at the aeroplane model in the loader scene");
        return;
    }
    engine::Transform& aeroplane = *plane;
    aeroplane.SetLocalEulerAngles(from);
    engine::Tweens::LocalRotate(aeroplane, {from.x, -90.f, from.z}, time * 0.25f)
        .OnStart([&aeroplane, time] {
            engine::Transform* holder = aeroplane.parent();
            if (!holder) return;
            holder->SetLocalScale(Vec3(0));
            engine::Tweens::Scale(*holder, 1.f, 1.f);
            engine::Tweens::Scale(*holder, 0.1f, 1.f).SetDelay(time * 0.75f);
        });
    engine::Tweens::LocalRotate(aeroplane, {from.x, -45.f, from.z}, time * 0.25f)
        .SetDelay(time * 0.75f)
        .OnComplete([this] {
            // Tweens are killed before the level is let in, so the order matters. _operation is
            // null when LoadLevelScene found no scene manager.
            engine::Tweens::KillAll();
            if (_operation) _operation->SetAllowSceneActivation(true);
        });
}

void Cutscene::LoadLevelScene() {
    // A level outside 0..3 is put right in the save itself, once, so that the
    // scene chosen here and the level the scene plays agree.
    const int level = SaveStore::GetIntInRange(PrefsKey::Level, 0, 0, GameManager::kLevels - 1);
    // HasKey keeps a save without a level from being written here; a stored 7, say, differs from
    // the in-range value and is replaced by it.
    if (SaveStore::HasKey(PrefsKey::Level) && SaveStore::GetInt(PrefsKey::Level, -1) != level)
        SaveStore::SetInt(PrefsKey::Level, level);
    const int scene = GameManager::SceneOfLevel(level);
    // The marker goes with the rest when the store is cleared; it must stay out of carryOverKeys,
    // or each later run of the loader would clear again.
    if (SaveStore::GetBool(GameManager::kLevelClearPending, false)) {
        ClearForNextLevel(carryOverKeys);
    } else {
        SaveStore::SetBool(PrefsKey::GameFirstStart, false);
    }
    SaveStore::Flush();

    auto* scenes = world()->GetSubsystem<engine::SceneManager>();
    if (!scenes) {
        engine::LogError("Cutscene: the world has no SceneManager to load scene " +
                         std::to_string(scene) + "; add engine::SceneManager as a subsystem");
        return;
    }
    // A missing plane also lets the level in at once, since PlayPlane then returns without the
    // tween whose completion would do it.
    _operation = scenes->LoadSceneAsync(scene);
    // Without variants there is no animation to wait for.
    _operation->SetAllowSceneActivation(_Tweens.empty() || !plane);
}

// Everything to keep is read before DeleteAll. The flags named here are written even when they
// were absent, with their defaults, such as music on, while absent keys of alsoKeep stay absent.
// Flushing is left to the caller.
void Cutscene::ClearForNextLevel(const std::vector<std::string>& alsoKeep) {
    std::vector<std::pair<std::string, engine::StoredValue>> kept;
    for (const std::string& key : alsoKeep)
        if (auto value = SaveStore::Plain().Read(key)) kept.emplace_back(key, std::move(*value));
    const int level = SaveStore::GetIntInRange(PrefsKey::Level, 0, 0, GameManager::kLevels - 1);
    const bool music = SaveStore::GetBool("IsPlayMusic", true);
    const bool vibration = SaveStore::GetBool("IsVibration", true);
    const bool freeDriver = SaveStore::GetBool(PrefsKey::IsFreeDriver, false);
    const bool freeHelper = SaveStore::GetBool(PrefsKey::IsFreeHelper, false);
    const bool tutorialComplete = SaveStore::GetBool(PrefsKey::IsTutorialComplete, false);
    const bool reviewShown = SaveStore::GetBool(PrefsKey::IsReviewShown, false);
    SaveStore::DeleteAll();
    SaveStore::SetBool("FirstTime", false);
    SaveStore::SetInt(PrefsKey::Level, level);
    SaveStore::SetBool("IsPlayMusic", music);
    SaveStore::SetBool("IsVibration", vibration);
    SaveStore::SetBool(PrefsKey::IsFreeDriver, freeDriver);
    SaveStore::SetBool(PrefsKey::IsFreeHelper, freeHelper);
    SaveStore::SetBool(PrefsKey::IsTutorialComplete, tutorialComplete);
    SaveStore::SetBool(PrefsKey::IsReviewShown, reviewShown);
    for (auto& [key, value] : kept) SaveStore::Plain().Write(key, std::move(value));
}

// The argument is ignored: gaining and losing focus both write the flag.
void Cutscene::OnApplicationFocus(bool) {
    SaveStore::SetBool(PrefsKey::GameFirstStart, true);
    SaveStore::Flush();
}

void Cutscene::OnApplicationQuit() {
    SaveStore::SetBool(PrefsKey::GameFirstStart, true);
    SaveStore::Flush();
}
