#pragma once
// SettingsManager: the settings panel. A button on the HUD opens it; it holds
// the panel's sound and vibration switches, which act on the settings asset
// (TAVRIN::GameSettings), and three links (privacy policy, the game's store
// page, the maker's other games) opened outside the game through the link
// service. The switches start from the player's last choice when one is
// stored, else from the asset's values.
//
// This pair of switches is independent of the HUD's (AudioManager): sound
// plays only while both allow it, and so does vibration.
//
// A scene behaviour on the panel's template (assets/templates/
// settings_panel.json). It refers to the panel's buttons, which the scene
// owns, and reaches the asset and the services; it owns nothing.

#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace TAVRIN {

class SettingsManager : public engine::ComponentOf<SettingsManager, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "SettingsManager";

    engine::SceneObject* panel = nullptr;
    engine::Button* openButton = nullptr;
    engine::Button* closeButton = nullptr;
    // [0] shown while the switch is on, [1] while it is off; tapping either flips it.
    std::vector<engine::SceneObject*> soundButtons;
    std::vector<engine::SceneObject*> vibrateButtons;
    engine::Button* privacyPolicyButton = nullptr;
    engine::Button* appUrlButton = nullptr;
    engine::Button* moreGamesButton = nullptr;

    void ToggleSound();
    void ToggleVibrate();
    void OpenPrivacyPolicy();
    void OpenAppURL();
    void OpenMoreGames();
    void OpenPanel();
    void ClosePanel();

    void OnStart() override;

    static void DeclareFields(engine::Fields<SettingsManager>& f);

private:
    // Pauses the audio and sets the haptics from the switches.
    void Apply();
    void ShowSwitches();
    void OpenLink(const std::string& url, std::string_view what);
    void Bind(engine::Button* button, void (SettingsManager::*action)());
};

}  // namespace TAVRIN
