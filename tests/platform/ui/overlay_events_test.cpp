/*
 * Sends SDL events to the overlay and checks which ones it consumes and what the buttons and input
 * fields do with them. A press is hit-tested to pick the topmost element, which then receives the
 * rest of that gesture, while a press that hits nothing is passed on. Typed text and keys go to
 * the focused field, and are passed on when there is none. Handlers append to vectors in the
 * fixtures, so the tests check the order and number of calls as well as the final state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "ui_fixture.h"

namespace engine::testing {
namespace {

class OverlayEvents : public UiFixture {
protected:
    // Half the reference size, so mixing up canvas units and pixels makes a tap miss: canvas (300,
    // 300) is pixel (150, 810).
    OverlayEvents() { overlay.SetScreenSize({540, 960}); }

    Button& MakeButton(SceneObject& parent, const std::string& name, Vec2 position,
                       std::vector<std::string>* log) {
        // Anchored to the bottom-left corner with a central pivot, so position is the button's
        // centre. At (300, 300) it covers x 200 to 400 and y 250 to 350.
        RectElement& r = Element(parent, name, {0, 0}, {.5f, .5f}, position, {200, 100});
        r.object().AddComponent<Image>();
        Button& b = r.object().AddComponent<Button>();
        // Captures the log as a pointer, so the vector must outlive any click; the name is copied.
        b.AddOnClick([log, name] { log->push_back(name); });
        return b;
    }

    // Press and release the mouse at two canvas points; returns whether
    // the overlay consumed each event.
    std::vector<bool> Drag(Vec2 from, Vec2 to) {
        const Vec2 a = Screen(from), b = Screen(to);
        // A braced list is evaluated left to right, which guarantees the order press, move,
        // release.
        return {overlay.OnEvent(MouseButton(true, a.x, a.y)),
                overlay.OnEvent(MouseMotion(b.x, b.y)),
                overlay.OnEvent(MouseButton(false, b.x, b.y))};
    }

    std::vector<std::string> clicks;
};

TEST_F(OverlayEvents, TapOnAButtonIsConsumedAndClicks) {
    Button& b = MakeButton(canvasObject, "Buy", {300, 300}, &clicks);
    EXPECT_EQ(Drag({310, 290}, {320, 310}), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(clicks, std::vector<std::string>{"Buy"});
    EXPECT_FALSE(b.pressed());
}

TEST_F(OverlayEvents, PressShowsThePressedTintUntilRelease) {
    Button& b = MakeButton(canvasObject, "Buy", {300, 300}, &clicks);
    const Vec2 p = Screen({300, 300});
    overlay.OnEvent(MouseButton(true, p.x, p.y));
    EXPECT_TRUE(b.pressed());
    EXPECT_EQ(b.tint(), b.pressedTint());
    overlay.OnEvent(MouseButton(false, p.x, p.y));
    EXPECT_EQ(b.tint(), b.normalTint());
}

TEST_F(OverlayEvents, ReleasingAwayFromTheButtonCancelsTheClick) {
    MakeButton(canvasObject, "Buy", {300, 300}, &clicks);
    // The move and release are far outside the button but still consumed, because the overlay took
    // the press that began the gesture.
    EXPECT_EQ(Drag({300, 300}, {800, 1500}), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(OverlayEvents, PressesOffEveryElementPassThrough) {
    MakeButton(canvasObject, "Buy", {300, 300}, &clicks);
    EXPECT_EQ(Drag({700, 900}, {720, 950}), (std::vector<bool>{false, false, false}));
}

TEST_F(OverlayEvents, NonInteractableButtonStillTakesThePressButDoesNothing) {
    Button& b = MakeButton(canvasObject, "Buy", {300, 300}, &clicks);
    b.SetInteractable(false);
    // Consuming the press keeps a disabled button from letting taps through to whatever lies
    // behind it.
    EXPECT_EQ(Drag({300, 300}, {300, 300}), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(b.tint(), b.disabledTint());
}

TEST_F(OverlayEvents, TopmostElementWinsBySiblingOrderAndCanvasSortOrder) {
    MakeButton(canvasObject, "Under", {300, 300}, &clicks);
    MakeButton(canvasObject, "Over", {320, 300}, &clicks);
    // x = 310 lies inside both buttons, so only the order of the siblings can decide.
    Drag({310, 300}, {310, 300});
    EXPECT_EQ(clicks, std::vector<std::string>{"Over"});

    // Between canvases the sort order decides, not creation order.
    SceneObject& popupObject = world.CreateObject("Popup");
    popupObject.AddComponent<Canvas>().SetSortOrder(5);
    MakeButton(popupObject, "Popup", {310, 300}, &clicks);
    // Raises the older canvas above the popup's 5, against creation order; setting it to 0 below
    // reverses the result.
    canvas.SetSortOrder(10);
    clicks.clear();
    Drag({310, 300}, {310, 300});
    EXPECT_EQ(clicks, std::vector<std::string>{"Over"});
    canvas.SetSortOrder(0);
    clicks.clear();
    Drag({310, 300}, {310, 300});
    EXPECT_EQ(clicks, std::vector<std::string>{"Popup"});
}

TEST_F(OverlayEvents, HiddenElementsAndTheirChildrenTakeNoTaps) {
    RectElement& panel = Element(canvasObject, "Panel", {0, 0}, {0, 0}, {0, 0}, {1080, 1920});
    panel.SetPivot({0, 0});
    MakeButton(panel.object(), "Close", {300, 300}, &clicks);
    panel.object().SetActive(false);
    // Only the parent is inactive, and no frame is stepped, so the hit test itself has to respect
    // the parent's state.
    EXPECT_EQ(Drag({300, 300}, {300, 300}), (std::vector<bool>{false, false, false}));
    panel.object().SetActive(true);
    Drag({300, 300}, {300, 300});
    EXPECT_EQ(clicks, std::vector<std::string>{"Close"});
}

TEST_F(OverlayEvents, BlockingBackgroundConsumesWithoutAButton) {
    RectElement& panel = Element(canvasObject, "Panel", {.5f, .5f}, {.5f, .5f}, {0, 0}, {600, 600});
    EXPECT_EQ(overlay.HitTest(Screen({540, 960})), nullptr) << "plain images let taps through";
    panel.SetBlocksTaps(true);
    EXPECT_EQ(overlay.HitTest(Screen({540, 960})), &panel);
}

TEST_F(OverlayEvents, TouchTapsWorkAndMouseEventsMadeFromTouchesAreIgnored) {
    MakeButton(canvasObject, "Buy", {300, 300}, &clicks);
    // SDL finger coordinates run from 0 to 1 across the window, hence the division.
    const Vec2 p = Screen({300, 300}) / overlay.screenSize();
    EXPECT_TRUE(overlay.OnEvent(Finger(SDL_FINGERDOWN, p.x, p.y)));
    // SDL's synthesised mouse copy of the same touch must not press again.
    SDL_Event synthetic = MouseButton(true, Screen({300, 300}).x, Screen({300, 300}).y);
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(overlay.OnEvent(synthetic));
    EXPECT_TRUE(overlay.OnEvent(Finger(SDL_FINGERUP, p.x, p.y)));
    EXPECT_EQ(clicks, std::vector<std::string>{"Buy"});
}

TEST_F(OverlayEvents, InstancesKeepSettingsAndHandlersButNotAPressInProgress) {
    Button& b = MakeButton(canvasObject, "Buy", {300, 300}, &clicks);
    b.SetTints({1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.2f, 0.2f, 0.2f, 1});
    const Vec2 p = Screen({300, 300});
    overlay.OnEvent(MouseButton(true, p.x, p.y));
    ASSERT_TRUE(b.pressed());
    SceneObject& copy = world.Instantiate(b.object(), &canvasObject);
    Button& c = *copy.GetComponent<Button>();
    EXPECT_FALSE(c.pressed());
    EXPECT_EQ(c.pressedTint(), b.pressedTint());
    // Called directly, so no hit test is involved. The original's press was never released, so the
    // single entry can only come from the copied handler, which writes to the same vector.
    c.Click();
    EXPECT_EQ(clicks, std::vector<std::string>{"Buy"});
}

class InputFieldEvents : public OverlayEvents {
protected:
    InputFieldEvents() {
        RectElement& r =
            Element(canvasObject, "Password", {0, 0}, {.5f, .5f}, {540, 960}, {600, 120});
        field = &r.object().AddComponent<InputField>();
        field->AddOnValueChanged([this](const std::string& t) { changes.push_back(t); });
        field->AddOnEndEdit([this](const std::string& t) { ended.push_back(t); });
    }
    void Tap(Vec2 canvasPoint) { Drag(canvasPoint, canvasPoint); }

    InputField* field = nullptr;
    std::vector<std::string> changes, ended;
};

TEST_F(InputFieldEvents, TypingEditsTheFocusedFieldAndReturnEndsTheEdit) {
    EXPECT_FALSE(overlay.OnEvent(TextInput("x"))) << "no field has focus yet";
    Tap({540, 960});
    ASSERT_EQ(overlay.focusedField(), field);
    EXPECT_TRUE(overlay.OnEvent(TextInput("dev")));
    EXPECT_TRUE(overlay.OnEvent(TextInput("é1")));
    // Moves the caret from the end of "devé1" to just before the 1, so the backspace removes é
    // rather than the last character.
    EXPECT_TRUE(overlay.OnEvent(Key(true, SDL_SCANCODE_LEFT, SDLK_LEFT)));
    EXPECT_TRUE(overlay.OnEvent(Key(true, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE)));
    EXPECT_EQ(field->text(), "dev1") << "backspace removes the whole two-byte character";
    EXPECT_TRUE(overlay.OnEvent(Key(true, SDL_SCANCODE_W, SDLK_w)))
        << "keys belong to the field while it edits";
    EXPECT_TRUE(overlay.OnEvent(Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN)));
    EXPECT_EQ(overlay.focusedField(), nullptr);
    EXPECT_EQ(ended, std::vector<std::string>{"dev1"});
    // One entry for each edit of the text. Moving the caret and pressing W report no change, as
    // characters arrive through text input events and not key presses.
    EXPECT_EQ(changes, (std::vector<std::string>{"dev", "devé1", "dev1"}));
    EXPECT_FALSE(overlay.OnEvent(Key(true, SDL_SCANCODE_W, SDLK_w)));
}

TEST_F(InputFieldEvents, TappingElsewhereEndsTheEditAndPassesTheTapOn) {
    Tap({540, 960});
    overlay.OnEvent(TextInput("abc"));
    const Vec2 away = Screen({100, 100});
    // Only the press is sent, so the edit has to end on the press and not wait for a release.
    EXPECT_FALSE(overlay.OnEvent(MouseButton(true, away.x, away.y)));
    EXPECT_EQ(ended, std::vector<std::string>{"abc"});
    EXPECT_FALSE(field->focused());
}

TEST_F(InputFieldEvents, HidingTheFieldEndsTheEdit) {
    Tap({540, 960});
    field->object().SetActive(false);
    // The test expects the focus to be gone only after a frame has been stepped.
    host.StepFrame();
    EXPECT_EQ(overlay.focusedField(), nullptr);
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(InputFieldEvents, InstancesKeepTextAndHandlersButNotTheFocus) {
    Tap({540, 960});
    overlay.OnEvent(TextInput("abc"));
    InputField& copy =
        *world.Instantiate(field->object(), &canvasObject).GetComponent<InputField>();
    EXPECT_FALSE(copy.focused());
    EXPECT_EQ(copy.text(), "abc");
    // Appending gives "abcd", so the copy's caret is at the end of its text. Its copied handler
    // still reports to this fixture's vector.
    copy.InsertText("d");
    EXPECT_EQ(changes.back(), "abcd");
}

TEST(InputFieldText, LimitMaskAndCaret) {
    InputField f;
    f.SetCharacterLimit(4);
    f.InsertText("abcdef");
    EXPECT_EQ(f.text(), "abcd");
    f.SetMasked(true);
    EXPECT_EQ(f.displayText(), "****");
    f.MoveCaret(-2);
    // The caret was after the fourth character, so moving back two puts it before c, which
    // DeleteForward then removes.
    EXPECT_EQ(f.displayCaret(), 2u);
    f.DeleteForward();
    EXPECT_EQ(f.text(), "abd");
    f.SetText("ü1234567");
    EXPECT_EQ(f.text(), "ü123") << "the limit counts characters, not bytes";
    // The caret is a byte offset into the text: "ü123" is four characters but five bytes.
    EXPECT_EQ(f.caret(), f.text().size());
}

}  // namespace
}  // namespace engine::testing
