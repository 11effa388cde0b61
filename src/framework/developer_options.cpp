/*
 * Turns a long press on a hidden control into a login panel, and a matching pass phrase into
 * developer mode. Button callbacks only set `IsDown` or run an action; OnUpdate does the timing.
 * `_isLogin` stops the timing from the moment the panel opens until a cancel or a switch-off.
 */
#include "framework/developer_options.h"

#include "framework/extentions.h"
#include "framework/game_settings.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/object_handle.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/data/passphrase.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"

namespace TAVRIN {

// The event is built on the first call, so code that subscribes during static initialisation still
// finds it ready.
GameEvent<bool>& DeveloperOptions::OnSwitchedDevMode() {
    static GameEvent<bool> event = [] {
        GameEvent<bool> e;
        e += [](bool) {};
        return e;
    }();
    return event;
}

void DeveloperOptions::DeclareFields(engine::Fields<DeveloperOptions>& f) {
    f.Field("_hiddenControl", &DeveloperOptions::_hiddenControl)
        .Field("_loginPanel", &DeveloperOptions::_loginPanel)
        .Field("_devModeOffButton", &DeveloperOptions::_devModeOffButton)
        .Field("_passwordInputField", &DeveloperOptions::_passwordInputField)
        .Field("_loginButton", &DeveloperOptions::_loginButton)
        .Field("_cancelButton", &DeveloperOptions::_cancelButton);
}

void DeveloperOptions::OnStart() {
    engine::ObjectHandle self = object().handle();
    auto bind = [&](engine::Button* button, void (DeveloperOptions::*action)()) {
        if (!button) return;
        // The button keeps this callback and may outlive the component, so the handle is tested
        // before `this` is touched.
        button->AddOnClick([self, this, action] {
            if (self.Alive()) (this->*action)();
        });
    };
    if (_hiddenControl) {
        _hiddenControl->AddOnPress([self, this] {
            if (self.Alive()) IsDown = true;
        });
        _hiddenControl->AddOnRelease([self, this] {
            if (self.Alive()) IsDown = false;
        });
    }
    bind(_loginButton, &DeveloperOptions::OnLoginButtonClick);
    bind(_cancelButton, &DeveloperOptions::OnCancelButtonClick);
    // This field holds an object rather than a button; if it has no Button component, `bind` gets
    // null and does nothing.
    if (_devModeOffButton)
        bind(_devModeOffButton->GetComponent<engine::Button>(),
             &DeveloperOptions::SwitchOffDeveloperMode);
    if (_passwordInputField) _passwordInputField->SetMasked(true);
}

void DeveloperOptions::OnUpdate() {
    // Release leaves `_timer` alone, so holding for 3 s and later for 2 s opens the panel.
    if (_isLogin || !IsDown) return;
    // Real time: a developer may have stopped the game's clock.
    _timer += world()->clock().unscaledDeltaTime();
    if (_timer < _delay) return;
    // Cleared so that, after a cancel, the count needs a fresh press and starts again from zero.
    IsDown = false;
    _timer = 0.f;
    Extentions::Show(_loginPanel);
    _isLogin = true;
}

void DeveloperOptions::OnLoginButtonClick() {
    if (!_passwordInputField) return;
    const GameSettings* settings = GameSettings::Instance();
    const std::string hash = settings ? settings->developerPasswordHash : std::string();
    // The flag limits this message to once per component, however often login is pressed.
    if (hash.empty() && !reportedNoPhrase_) {
        reportedNoPhrase_ = true;
        engine::LogError(
            "DeveloperOptions: no pass phrase is configured, so developer mode stays off; put "
            "the phrase's hash in \"developerPasswordHash\" of assets/settings.json");
    }
    if (engine::Passphrase::Matches(_passwordInputField->text(), hash)) {
        // Set before the event, so handlers that ask developerMode() see the new state. `_isLogin`
        // stays true after a success, and a failed try leaves the panel open for another.
        developerMode_ = true;
        OnSwitchedDevMode().Invoke(true);
        Extentions::Hide(_loginPanel);
        Extentions::Show(_devModeOffButton);
    }
    _passwordInputField->SetText({});
}

void DeveloperOptions::OnCancelButtonClick() {
    Extentions::Hide(_loginPanel);
    _isLogin = false;
    if (_passwordInputField) _passwordInputField->SetText({});
}

// Clearing `_isLogin` here makes the hidden control work again.
void DeveloperOptions::SwitchOffDeveloperMode() {
    developerMode_ = false;
    OnSwitchedDevMode().Invoke(false);
    _isLogin = false;
    Extentions::Hide(_devModeOffButton);
}

}  // namespace TAVRIN
