/*
 * Toggles the pause from the back button or the panel's own buttons. Pause records the time scale
 * and the joystick's state before changing them, and Resume puts the recorded values back; paused_
 * keeps the two in pairs by making a repeated call do nothing.
 */
#include "core/pause_menu.h"

#include "core/main_camera.h"
#include "core/ui_manager.h"
#include "framework/extentions.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"

using TAVRIN::Extentions;

void PauseMenu::OnStart() {
    if (!panel)
        engine::LogError("PauseMenu on '" + object().path() +
                         "': panel is not set, so the back button cannot pause; point it at the "
                         "pause panel");
    Extentions::Hide(panel);
    // The click callbacks capture a bare this, so they test the handle first in case the menu is
    // gone when a button fires.
    const engine::ObjectHandle self = object().handle();
    if (resumeButton)
        resumeButton->AddOnClick([this, self] {
            if (self.Alive()) Resume();
        });
    if (quitButton)
        quitButton->AddOnClick([this, self] {
            if (self.Alive()) Quit();
        });
}

void PauseMenu::OnUpdate() {
    const auto* input = world()->GetSubsystem<engine::Input>();
    if (!input || !input->backPressed() || !panel) return;
    if (paused_)
        Resume();
    else
        Pause();
}

void PauseMenu::Pause() {
    if (paused_ || !panel) return;
    paused_ = true;
    engine::Clock& clock = world()->clock();
    // Read before the zero is written, or Resume would restore a scale of 0 and leave the game
    // frozen.
    timeScale_ = clock.timeScale();
    clock.SetTimeScale(0.f);
    const UIManager* ui = UIManager::Instance();
    joystickShown_ = !ui || !ui->controlsHeld();
    MainCamera::SetJoystickShown(false);
    Extentions::Show(panel);
}

void PauseMenu::Resume() {
    if (!paused_) return;
    paused_ = false;
    Extentions::Hide(panel);
    world()->clock().SetTimeScale(timeScale_);
    if (joystickShown_) MainCamera::SetJoystickShown(true);
}

void PauseMenu::Quit() {
    world()->PostQuit();
}
