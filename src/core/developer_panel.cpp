/*
 * Connects the developer menu's buttons to the game manager and the HUD. Awake hides the menu and
 * hooks the developer mode event, and start gives the buttons their click actions. Nothing holds
 * on to a manager: each click or mode switch looks up the live singleton at that moment and does
 * nothing when there is none, so a callback never reaches into an unloaded scene.
 */
#include "core/developer_panel.h"

#include <functional>

#include "core/game_manager.h"
#include "core/ui_manager.h"
#include "framework/developer_options.h"
#include "framework/extentions.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"

using TAVRIN::Extentions;

namespace {

// Wraps an action so that the manager is looked up when the button is clicked, not when it is
// wired. A null button is skipped, so a list may have gaps: an empty slot 1 leaves slot 2 still
// starting level 2.
void OnClick(engine::Button* button, std::function<void(GameManager&)> action) {
    if (!button) return;
    button->AddOnClick([action = std::move(action)] {
        if (GameManager* gm = GameManager::Instance()) action(*gm);
    });
}

}  // namespace

void DeveloperPanel::DeclareFields(engine::Fields<DeveloperPanel>& f) {
    Singleton<DeveloperPanel>::DeclareFields(f);
    f.Field("menu", &DeveloperPanel::menu)
        .Field("levelButtons", &DeveloperPanel::levelButtons)
        .Field("nextLevelButton", &DeveloperPanel::nextLevelButton)
        .Field("clearSaveButton", &DeveloperPanel::clearSaveButton)
        .Field("addMoneyButton", &DeveloperPanel::addMoneyButton)
        .Field("moneyGift", &DeveloperPanel::moneyGift)
        .Field("timeScaleButtons", &DeveloperPanel::timeScaleButtons)
        .Field("timeScales", &DeveloperPanel::timeScales);
}

void DeveloperPanel::OnAwake() {
    Singleton<DeveloperPanel>::OnAwake();
    // The event is process-wide and scenes come and go: one handler for the
    // process, reaching whichever panel is live.
    static const bool subscribed = [] {
        // The handler captures no panel. The static initialiser runs once per process, so a
        // captured pointer would go stale with the first scene.
        TAVRIN::DeveloperOptions::OnSwitchedDevMode() += [](bool on) {
            if (DeveloperPanel* panel = Instance()) panel->OnDevMode(on);
        };
        return true;
    }();
    (void)subscribed;
    Extentions::Hide(menu);
}

void DeveloperPanel::OnStart() {
    for (size_t i = 0; i < levelButtons.size(); ++i)
        OnClick(levelButtons[i], [i](GameManager& gm) { gm.ChangeLevel(static_cast<int>(i)); });
    OnClick(nextLevelButton, [](GameManager& gm) { gm.LevelComplete(); });
    OnClick(clearSaveButton, [](GameManager& gm) { gm.ClearPrefs(); });
    if (timeScaleButtons.size() != timeScales.size())
        engine::LogError("DeveloperPanel: " + std::to_string(timeScaleButtons.size()) +
                         " speed buttons but " + std::to_string(timeScales.size()) +
                         " timeScales; give one speed per button");
    // Stops at the shorter list. With three buttons and two speeds, the third button gets no
    // action and the error above tells why.
    for (size_t i = 0; i < timeScaleButtons.size() && i < timeScales.size(); ++i) {
        const float scale = timeScales[i];
        OnClick(timeScaleButtons[i], [scale](GameManager& gm) { gm.ChangeTimeScale(scale); });
    }
    if (addMoneyButton) {
        addMoneyButton->AddOnClick([] {
            if (DeveloperPanel* panel = Instance()) panel->AddMoney();
        });
    }
}

// Switching off also resets the clock, because with the menu hidden no speed button is left to
// undo a chosen speed.
void DeveloperPanel::OnDevMode(bool on) {
    if (on) {
        Extentions::Show(menu);
        return;
    }
    Extentions::Hide(menu);
    if (GameManager* gm = GameManager::Instance()) gm->ChangeTimeScale(1.f);
}

void DeveloperPanel::AddMoney() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->GetMoney(moneyGift);
    ui->SetMoney(moneyGift);
}
