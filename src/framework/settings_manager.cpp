/*
 * Restores the player's stored switches into the shared GameSettings asset, then carries them to
 * the audio, the haptics and the panel's buttons. Both toggles take the same path: flip the
 * asset's value, call Apply for the effect and ShowSwitches for the look. OnStart has to restore
 * before it applies, and it binds the buttons last. The three links go through OpenLink, which
 * reports what keeps it from opening one. When GameSettings::Instance() is null, as it is once the
 * application quits, toggles and links do nothing.
 */
#include "framework/settings_manager.h"

#include "core/save_store.h"
#include "framework/audio_manager.h"
#include "framework/extentions.h"
#include "framework/game_settings.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/object_handle.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"

namespace TAVRIN {
namespace {

// A switch stored as "True" / "False"; anything else leaves `value` alone.
void Restore(const char* key, bool& value) {
    // With no store installed or no such key, the value already in the asset stands.
    if (!SaveStore::installed() || !SaveStore::HasKey(key)) return;
    const std::string text = SaveStore::GetString(key);
    if (text == GameSettings::BoolText(true)) value = true;
    if (text == GameSettings::BoolText(false)) value = false;
}

}  // namespace

void SettingsManager::DeclareFields(engine::Fields<SettingsManager>& f) {
    f.Field("panel", &SettingsManager::panel)
        .Field("openButton", &SettingsManager::openButton)
        .Field("closeButton", &SettingsManager::closeButton)
        .Field("soundButtons", &SettingsManager::soundButtons)
        .Field("vibrateButtons", &SettingsManager::vibrateButtons)
        .Field("privacyPolicyButton", &SettingsManager::privacyPolicyButton)
        .Field("appUrlButton", &SettingsManager::appUrlButton)
        .Field("moreGamesButton", &SettingsManager::moreGamesButton);
}

void SettingsManager::OnStart() {
    GameSettings* settings = GameSettings::Instance();
    // Without the asset nothing below runs, so no button is bound either.
    if (!settings) return;
    Restore(GameSettings::kSoundKey, settings->soundStatus);
    Restore(GameSettings::kVibrateKey, settings->vibrateStatus);
    Apply();
    ShowSwitches();

    Bind(openButton, &SettingsManager::OpenPanel);
    Bind(closeButton, &SettingsManager::ClosePanel);
    // Both pictures of a pair call the same toggle, because only one of them shows at a time. Null
    // entries are skipped here, and Bind skips an object without a Button.
    for (engine::SceneObject* o : soundButtons)
        if (o) Bind(o->GetComponent<engine::Button>(), &SettingsManager::ToggleSound);
    for (engine::SceneObject* o : vibrateButtons)
        if (o) Bind(o->GetComponent<engine::Button>(), &SettingsManager::ToggleVibrate);
    Bind(privacyPolicyButton, &SettingsManager::OpenPrivacyPolicy);
    Bind(appUrlButton, &SettingsManager::OpenAppURL);
    Bind(moreGamesButton, &SettingsManager::OpenMoreGames);
}

void SettingsManager::Bind(engine::Button* button, void (SettingsManager::*action)()) {
    if (!button) return;
    // The click handler holds a bare `this`, so it asks the handle first. A click that comes after
    // this object is gone then does nothing.
    engine::ObjectHandle self = object().handle();
    button->AddOnClick([self, this, action] {
        if (self.Alive()) (this->*action)();
    });
}

void SettingsManager::Apply() {
    // With an AudioManager present the result depends on its switches too, so the decision is left
    // to it and nothing is set here.
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->ApplySwitches();
        return;
    }
    // Without the HUD's switches the panel's alone decide.
    const GameSettings* settings = GameSettings::Instance();
    if (!settings || !world()) return;
    // A true SoundStatus() means silence: it pauses the audio here, and ShowSwitches negates it to
    // pick the picture. VibrateStatue() is the other way round, true meaning that vibration is on.
    engine::Audio::Of(*world()).SetPaused(settings->SoundStatus());
    if (auto* services = world()->GetSubsystem<engine::Services>())
        services->haptics().SetActive(settings->VibrateStatue());
}

void SettingsManager::ShowSwitches() {
    const GameSettings* settings = GameSettings::Instance();
    if (!settings) return;
    AudioManager::ToggleButton(soundButtons, !settings->SoundStatus());
    AudioManager::ToggleButton(vibrateButtons, settings->VibrateStatue());
}

void SettingsManager::ToggleSound() {
    GameSettings* settings = GameSettings::Instance();
    if (!settings) return;
    // The flip comes first because Apply and ShowSwitches both read the asset again.
    settings->SetSoundStatus(!settings->SoundStatus());
    Apply();
    ShowSwitches();
}

void SettingsManager::ToggleVibrate() {
    GameSettings* settings = GameSettings::Instance();
    if (!settings) return;
    settings->SetVibrateStatue(!settings->VibrateStatue());
    Apply();
    ShowSwitches();
}

void SettingsManager::OpenLink(const std::string& url, std::string_view what) {
    auto* services = world() ? world()->GetSubsystem<engine::Services>() : nullptr;
    // Services are checked before the address, so when both are missing only this warning appears.
    if (!services) {
        engine::LogWarning("SettingsManager: no Services in the world, so the " +
                           std::string(what) + " link cannot open; add engine::Services");
        return;
    }
    if (url.empty()) {
        engine::LogError("SettingsManager: the " + std::string(what) +
                         " link is empty; set it in assets/settings.json");
        return;
    }
    services->links().Open(url);
}

void SettingsManager::OpenPrivacyPolicy() {
    if (const GameSettings* s = GameSettings::Instance())
        OpenLink(s->PrivacyPolicy(), "privacy policy");
}

void SettingsManager::OpenAppURL() {
    if (const GameSettings* s = GameSettings::Instance()) OpenLink(s->AppUrl(), "store page");
}

void SettingsManager::OpenMoreGames() {
    if (const GameSettings* s = GameSettings::Instance()) OpenLink(s->MoreGames(), "more games");
}

void SettingsManager::OpenPanel() {
    // The pictures are refreshed before the panel shows, so it opens with the asset's present
    // values even if they changed while it was closed.
    ShowSwitches();
    Extentions::Show(panel);
}

void SettingsManager::ClosePanel() {
    Extentions::Hide(panel);
}

}  // namespace TAVRIN
