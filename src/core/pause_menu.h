#pragma once
// PauseMenu: the back button (Esc, a phone's back key) opens a small pause
// panel over the game: game time stands still and the joystick goes, so
// nothing moves, until RESUME (or the back button again) gives both back;
// QUIT ends the run the way closing the window does, saving first.
//
// It sits on the root of its own template, instanced in the HUD, which stays
// shown so the back button is heard while the panel is hidden. It refers to
// the panel and its buttons, objects of its own tree.

#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/component.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

class PauseMenu : public engine::ComponentOf<PauseMenu, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "PauseMenu";

    engine::SceneObject* panel = nullptr;
    engine::Button* resumeButton = nullptr;
    engine::Button* quitButton = nullptr;

    bool paused() const { return paused_; }
    void Pause();
    void Resume();
    // Asks the game to end; the quit step saves.
    void Quit();

    void OnStart() override;
    void OnUpdate() override;

    static void DeclareFields(engine::Fields<PauseMenu>& f) {
        f.Field("panel", &PauseMenu::panel)
            .Field("resumeButton", &PauseMenu::resumeButton)
            .Field("quitButton", &PauseMenu::quitButton);
    }

private:
    bool paused_ = false;
    // What pausing changed, given back on resume: a reveal may have hidden
    // the joystick already, and a developer may have slowed time.
    float timeScale_ = 1.f;
    bool joystickShown_ = true;
};
