// The pause panel of the shipped HUD: the back button opens it and stops
// the game, the back button or RESUME gives the game back as it was, and
// QUIT ends the run with the progress saved.

#include "core/pause_menu.h"
#include "core/main_camera.h"
#include "core/prefs_key.h"
#include "platform/ui/button.h"
#include "shipped_level.h"

namespace {

class PauseMenuTest : public ShippedLevel {
protected:
    void SetUp() override {
        ShippedLevel::SetUp();
        Launch(0);
        pause = world().FindBehaviour<PauseMenu>();
        ASSERT_NE(pause, nullptr) << "the HUD carries the pause panel";
        ASSERT_NE(pause->panel, nullptr);
        StepSeconds(1.f);
    }
    void Back() {
        input->InjectBack();
        Step();
    }
    bool Shown(const engine::SceneObject* o) const { return o && o->activeInHierarchy(); }
    // How far the player gets in `seconds` with the stick pushed forward.
    float Walk(float seconds) {
        const float from = PlayerAt().z;
        Stick(0.f, 1.f);
        StepSeconds(seconds);
        Stick(0.f, 0.f);
        Step();
        return PlayerAt().z - from;
    }

    PauseMenu* pause = nullptr;
};

TEST_F(PauseMenuTest, TheBackButtonStopsTheGameAndGivesItBack) {
    ASSERT_FALSE(Shown(pause->panel));
    Back();
    EXPECT_TRUE(pause->paused());
    EXPECT_TRUE(Shown(pause->panel));
    EXPECT_FALSE(Shown(ui->joyStick));
    const double gameTime = world().clock().time();
    EXPECT_NEAR(Walk(1.f), 0.f, 1e-4f) << "nothing moves while paused";
    EXPECT_EQ(world().clock().time(), gameTime) << "game time stands still";

    Back();
    EXPECT_FALSE(pause->paused());
    EXPECT_FALSE(Shown(pause->panel));
    EXPECT_TRUE(Shown(ui->joyStick));
    EXPECT_EQ(world().clock().timeScale(), 1.f);
    EXPECT_GT(Walk(0.5f), 1.f) << "the player walks again";
}

TEST_F(PauseMenuTest, ResumeGivesBackWhatThePauseFound) {
    // Paused in the middle of a camera reveal, with time slowed down.
    world().clock().SetTimeScale(0.5f);
    MainCamera::SetJoystickShown(false);
    Back();
    ASSERT_TRUE(pause->paused());
    Tap(pause->resumeButton);
    Step();
    EXPECT_FALSE(pause->paused());
    EXPECT_FALSE(Shown(pause->panel));
    EXPECT_EQ(world().clock().timeScale(), 0.5f);
    EXPECT_FALSE(Shown(ui->joyStick)) << "the reveal still holds the joystick";
}

TEST_F(PauseMenuTest, QuitEndsTheRunWithTheProgressSaved) {
    ui->money = 321;
    Back();
    Tap(pause->quitButton);
    Step(2);
    EXPECT_TRUE(world().quitRequested());
    EXPECT_EQ(SaveStore::GetInt(PrefsKey::Money, 0), 321);
}

}  // namespace
