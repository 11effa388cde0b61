#pragma once
// DeveloperOptions: the hidden way into developer mode. Holding a hidden
// control for 5 s in all (holds add up; releasing early only pauses the
// count) opens a login panel; typing the configured pass phrase there turns
// developer mode on, hides the panel and shows a button that turns it off
// again. Every change is announced through the static OnSwitchedDevMode.
//
// The pass phrase is a setting: the settings asset holds only its Argon2id
// hash (GameSettings::developerPasswordHash), and the typed text is checked
// against it, cleared after every try and never logged or shown (the field
// is masked). Without a configured hash nothing opens developer mode.
//
// A scene behaviour on the HUD's developer template (assets/templates/
// developer_panel.json). It refers to the control, the panel, the field and
// the buttons, which the scene owns.

#include <string_view>

#include "framework/game_event.h"
#include "platform/core/behaviour.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace engine {
class Button;
class InputField;
class SceneObject;
}  // namespace engine

namespace TAVRIN {

class DeveloperOptions : public engine::ComponentOf<DeveloperOptions, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "DeveloperOptions";
    // Seconds the hidden control must be held, in real time.
    static constexpr float _delay = 5.f;

    // True when developer mode is switched on, false when off. Process-wide;
    // it starts with one handler that does nothing.
    static GameEvent<bool>& OnSwitchedDevMode();

    float _timer = 0.f;
    bool IsDown = false;
    // The login panel is open, or developer mode is on.
    bool _isLogin = false;
    engine::Button* _hiddenControl = nullptr;
    engine::SceneObject* _loginPanel = nullptr;
    engine::SceneObject* _devModeOffButton = nullptr;
    engine::InputField* _passwordInputField = nullptr;
    engine::Button* _loginButton = nullptr;
    engine::Button* _cancelButton = nullptr;

    void OnLoginButtonClick();
    void OnCancelButtonClick();
    void SwitchOffDeveloperMode();
    bool developerMode() const { return developerMode_; }

    void OnStart() override;
    void OnUpdate() override;

    static void DeclareFields(engine::Fields<DeveloperOptions>& f);

private:
    bool developerMode_ = false;
    bool reportedNoPhrase_ = false;
};

}  // namespace TAVRIN
