/*
 * Guides the player through a list of destinations with a line from the player to the current one,
 * held back until the balance covers its price. OnStart restores the saved step and
 * ChangeDestination advances and saves it; both load the step through TakeDestination and use
 * WaitUntilAffordable to bring the line up later. OnUpdate moves the line's ends and, on level 0
 * past kWatchedFromStep, also shows or hides it as the balance and driving state change.
 */
#include "core/tutorial_manager.h"

#include <limits>

#include "core/game_manager.h"
#include "core/prefs_key.h"
#include "core/save_store.h"
#include "core/ui_manager.h"
#include "platform/core/log.h"
#include "platform/core/tweens.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "player/player.h"

void TutorialManager::DeclareFields(engine::Fields<TutorialManager>& f) {
    Singleton<TutorialManager>::DeclareFields(f);
    f.Field("_TutorialLevels", &TutorialManager::_TutorialLevels)
        .Field("_Line", &TutorialManager::_Line)
        .Field("_Player", &TutorialManager::_Player);
}

int TutorialManager::customLevel() const {
    // OnStart leaves _GameManager unset when the tutorial is already complete, hence the fallback.
    const GameManager* gm = _GameManager ? _GameManager : GameManager::Instance();
    return gm ? gm->customLevel : 0;
}

const TutorialLevels* TutorialManager::currentLevel() const {
    const int index = customLevel();
    // A level without an entry gives null, which destinationTotal turns into 0 steps, so the guide
    // has nothing to show there.
    if (index < 0 || index >= static_cast<int>(_TutorialLevels.size())) return nullptr;
    return &_TutorialLevels[static_cast<size_t>(index)];
}

int TutorialManager::destinationTotal() const {
    const TutorialLevels* levels = currentLevel();
    return levels ? static_cast<int>(levels->destinations.size()) : 0;
}

bool TutorialManager::playerDriving() const {
    return _Player && _Player->isDriving;
}

bool TutorialManager::Checking() const {
    const UIManager* ui = _uiManager ? _uiManager : UIManager::Instance();
    // A balance equal to the price is enough: 50 against 50 passes, 49 does not. Without a UI
    // nothing counts as affordable.
    return ui && ui->money >= currentUnlockPrice;
}

bool TutorialManager::lineShown() const {
    return _Line && _Line->enabled();
}

void TutorialManager::SetLineEnabled(bool enabled) {
    if (_Line) _Line->SetEnabled(enabled);
}

void TutorialManager::OnStart() {
    _uiManager = UIManager::Instance();
    if (SaveStore::GetInt(PrefsKey::IsTutorialComplete, 0) == 1) {
        isTutorialComplete = true;
        SetLineEnabled(false);
        return;
    }
    if (!_Line)
        engine::LogWarning(
            "TutorialManager: _Line is not set, so the guide draws nothing; point it at the "
            "guide line's LineRenderer");
    if (!_Player) _Player = Player::Instance();
    _GameManager = GameManager::Instance();
    // Past the last destination means done (every unlock counts one, so the
    // game itself saves counts past the list); below 0 is not a step.
    destinationCount =
        SaveStore::GetIntInRange(PrefsKey::DestinationCount, 0, 0, std::numeric_limits<int>::max());

    if (destinationCount < destinationTotal() && guidedLevel()) {
        TakeDestination();
        // A relaunch on a target the balance does not cover yet waits for it,
        // as a fresh step does.
        if (Checking()) {
            SetLineEnabled(!playerDriving());
        } else {
            SetLineEnabled(false);
            waiting_ = StartRoutine(WaitUntilAffordable());
        }
    } else {
        SetLineEnabled(false);
    }
    StartScroll();
}

void TutorialManager::StartScroll() {
    if (!_Line) return;
    // Slides the texture offset from 0 to -1 and starts over without end. On a repeating texture
    // -1 looks the same as 0, so the jump back does not show.
    engine::Tweens::Float([] { return 0.f; },
                          [this](float v) {
                              textureOffset = v;
                              _Line->material().SetTextureOffset("_MainTex", {textureOffset, 0.f});
                          },
                          -1.f, kScrollSeconds)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart)
        .SetTarget(object());
}

// Needs destinationCount below destinationTotal(), which also means currentLevel() is not null.
// Both callers test this first, as the list is indexed here without a check.
void TutorialManager::TakeDestination() {
    const TutorialLevels* levels = currentLevel();
    const auto i = static_cast<size_t>(destinationCount);
    destination = levels->destinations[i];
    // The price list may be shorter than the destinations: with three destinations and two prices,
    // step 2 costs 0.
    currentUnlockPrice = i < levels->price.size() ? levels->price[i] : 0;
    if (!destination)
        engine::LogError("TutorialManager: destination " + std::to_string(i) + " of level " +
                         std::to_string(customLevel()) +
                         " is empty; name the pad the guide should lead to");
}

void TutorialManager::OnUpdate() {
    // Runs while the line is hidden too, so its ends are kept up to date for when it appears.
    // Without a player the start point keeps its last value.
    if (destination && _Line) {
        if (_Player) point[0] = _Player->transform().position() - engine::Vec3(0.f, kFootDrop, 0.f);
        point[1] = destination->transform().position();
        _Line->SetPositionCount(2);
        _Line->SetPosition(0, point[0]);
        _Line->SetPosition(1, point[1]);
    }
    if (customLevel() == 0 && !isTutorialComplete && destinationCount > kWatchedFromStep) {
        // isHide stays true while WaitUntilAffordable is pending, so this check cannot show the
        // line before that routine finishes.
        if (!Checking() || isHide || playerDriving()) {
            HideLine();
        } else {
            ShowLine();
        }
    }
}

void TutorialManager::ChangeDestination() {
    // Stops at the largest int, since adding one more would overflow.
    if (destinationCount < std::numeric_limits<int>::max()) ++destinationCount;
    SetLineEnabled(false);
    // Saved ahead of the returns below, so steps are counted even when the tutorial is complete or
    // the level is not guided.
    SaveStore::SetInt(PrefsKey::DestinationCount, destinationCount);
    if (isTutorialComplete) return;
    if (destinationCount >= destinationTotal()) {
        // The list is done: nothing is left to point at.
        destination = nullptr;
        return;
    }
    if (!guidedLevel()) return;
    TakeDestination();
    // The previous step's wait may still be pending; left running, it would also test the new
    // price and there would be two routines setting isHide.
    StopRoutine(waiting_);
    waiting_ = StartRoutine(WaitUntilAffordable());
}

engine::Routine TutorialManager::WaitUntilAffordable() {
    isHide = true;
    co_await engine::WaitUntil([this] { return Checking(); });
    isHide = false;
    if (!playerDriving()) ShowLine();
}

void TutorialManager::HideLine() {
    SetLineEnabled(false);
}

void TutorialManager::ShowLine() {
    // The end of the list is `<` on every level: a finished guide stays off
    // rather than pointing back at a target already done.
    if (isTutorialComplete || !destination || destinationCount >= destinationTotal()) return;
    SetLineEnabled(true);
}
