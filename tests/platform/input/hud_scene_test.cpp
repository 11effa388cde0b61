/*
 * Loads a small HUD written as JSON and checks that it ends up as working objects: laid out on a
 * canvas, with enum, colour and reference fields read, and with a joystick that turns pointer
 * moves into axis values. The fixture registers the UI and input component types, adds the overlay
 * and the input to the world, and sets a screen of half the canvas size. A second load, with a bad
 * enum name, has to fail and name the field.
 */
#include <gtest/gtest.h>

#include "platform/core/headless_host.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/data/component_registry.h"
#include "platform/data/scene_error.h"
#include "platform/data/scene_loader.h"
#include "platform/input/input.h"
#include "platform/input/input_components.h"
#include "platform/input/joystick.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/overlay.h"
#include "platform/ui/rect_element.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_components.h"

namespace engine {
namespace {

// The joystick names its ring and knob by path before those children appear in the text, so its
// references can be resolved once the whole tree has been read, and not while the component itself
// is.
constexpr const char* kHud = R"({
  "name": "Hud",
  "objects": [{
    "name": "HUD",
    "components": [{"type": "Canvas", "sortOrder": 2, "scaleMode": "MatchWidth"}],
    "children": [
      {"name": "Money",
       "components": [
         {"type": "RectElement", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
          "anchoredPosition": [-40, -40], "sizeDelta": [360, 120]},
         {"type": "Text", "text": "0", "fontSize": 64, "alignment": "Right",
          "color": "#FFD200"}]},
      {"name": "TravellerBar",
       "components": [
         {"type": "RectElement", "anchorMin": [0, 1], "anchorMax": [1, 1],
          "anchoredPosition": [0, -220], "sizeDelta": [-200, 40]},
         {"type": "Image", "sprite": "roundedRect", "fillMethod": "Horizontal",
          "fillOrigin": "Left", "fillAmount": 0.25}]},
      {"name": "Joystick",
       "components": [
         {"type": "RectElement", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         {"type": "Joystick", "radius": 120, "background": "/HUD/Joystick/Ring",
          "knob": "/HUD/Joystick/Knob"}],
       "children": [
         {"name": "Ring", "components": [{"type": "RectElement", "sizeDelta": [240, 240]},
                                         {"type": "Image", "sprite": "ring"}]},
         {"name": "Knob", "components": [{"type": "RectElement", "sizeDelta": [100, 100]},
                                         {"type": "Image", "sprite": "circle"}]}]}
    ]
  }]
})";

class HudScene : public ::testing::Test {
protected:
    HudScene() {
        RegisterUiComponents(registry);
        RegisterInputComponents(registry);
        // The overlay is added first because the input's constructor takes a pointer to it.
        overlay = &world.AddSubsystem(std::make_unique<Overlay>(world));
        input = &world.AddSubsystem(std::make_unique<Input>(world, overlay));
        // Width 540 against a canvas 1080 wide gives a scale of 0.5, which the pixel distances in
        // the tests rely on.
        overlay->SetScreenSize({540, 960});
    }

    HeadlessHost host;
    World& world = host.world();
    ComponentRegistry registry;
    Overlay* overlay = nullptr;
    Input* input = nullptr;
};

TEST_F(HudScene, AHudDescribedAsDataLaysOutAndDrivesTheAxes) {
    SceneLoader loader(registry, AIRPORT_SOURCE_DIR "/assets");
    world.AdoptAll(loader.LoadText(kHud, "hud.json").roots);
    // One frame lets the joystick start and hide its visuals, which the knob check below depends
    // on.
    host.StepFrame();

    const Canvas* canvas = world.FindByPath("HUD")->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortOrder(), 2);
    EXPECT_EQ(canvas->scaleMode(), CanvasScaleMode::MatchWidth);

    const SceneObject* money = world.FindByPath("HUD/Money");
    // Anchor and pivot both sit in the top right corner of a 1080 x 1920 canvas, so the offset of
    // -40 gives 1080 - 40 = 1040 and 1920 - 40 = 1880.
    EXPECT_EQ(money->GetComponent<RectElement>()->canvasRect().max, Vec2(1040, 1880));
    EXPECT_EQ(money->GetComponent<Text>()->alignment(), TextAlignment::Right);
    // The green byte of #FFD200 is D2, which is 210 of 255.
    EXPECT_NEAR(money->GetComponent<Text>()->color().g, 210.f / 255.f, 1e-3f);

    const Image* bar = world.FindByPath("HUD/TravellerBar")->GetComponent<Image>();
    EXPECT_EQ(bar->fillMethod(), FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.25f);

    const SceneObject* stick = world.FindByPath("HUD/Joystick");
    Joystick* joystick = stick->GetComponent<Joystick>();
    ASSERT_NE(joystick->background(), nullptr);
    EXPECT_EQ(&joystick->background()->object(), world.FindByPath("HUD/Joystick/Ring"));
    EXPECT_FALSE(joystick->knob()->object().activeSelf()) << "idle joystick hides its visuals";

    // Half the radius to the right, on the half-size screen: 30 pixels.
    input->InjectPointer(PointerEvent::Phase::Down, {270, 480});
    // 30 pixels at scale 0.5 are 60 canvas units, and 60 of the radius 120 is 0.5.
    input->InjectPointer(PointerEvent::Phase::Move, {300, 480});
    EXPECT_NEAR(input->GetAxis("Horizontal"), 0.5f, 1e-3f);
}

TEST_F(HudScene, AnUnknownEnumNameStopsTheLoadWithTheField) {
    SceneLoader loader(registry, AIRPORT_SOURCE_DIR "/assets");
    const std::string bad = R"({"name": "Bad", "objects": [{"name": "HUD", "components": [
        {"type": "Image", "fillMethod": "Radial"}]}]})";
    try {
        loader.LoadText(bad, "bad.json");
        // FAIL returns from the test without throwing a SceneError, so the handler below cannot
        // mistake a load that succeeded for the expected error.
        FAIL() << "the load should have failed";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("fillMethod"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace engine
