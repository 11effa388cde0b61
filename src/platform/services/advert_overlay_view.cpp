/*
 * Builds a canvas tree with a full-screen advert and a bottom banner strip, then keeps it in step
 * with the advert network. Create assembles the tree before the world adopts it; OnWake finds the
 * parts again by path and connects the buttons. From then on Refresh pulls the network's state in
 * each late step, while taps go the other way, into the network, and their effect shows at the
 * next Refresh.
 */
#include "platform/services/advert_overlay_view.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/services/local_advert_network.h"
#include "platform/services/view_parts.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_element.h"
#include "platform/ui/text.h"

namespace engine {

using namespace view_parts;

AdvertOverlayView& AdvertOverlayView::Create(World& world, LocalAdvertNetwork& adverts) {
    auto root = std::make_unique<SceneObject>("AdvertOverlay");
    root->AddComponent<Canvas>().SetSortOrder(kSortOrder);
    auto& view = root->AddComponent<AdvertOverlayView>(&adverts);

    SceneObject& screen = Fill(*root, "Screen", {0.06f, 0.08f, 0.14f, 0.97f}, true);
    // Makes the full-screen panel itself clickable; OnWake ties this button to PressAdvert.
    screen.AddComponent<Button>();
    Label(Box(screen, "Title", {0.5f, 0.7f}, {0.5f, 0.5f}, {0, 0}, {960, 140}), "Advert", 96,
          {1, 1, 1, 1});
    Label(Box(screen, "Message", {0.5f, 0.62f}, {0.5f, 0.5f}, {0, 0}, {900, 160}), "", 52,
          {0.8f, 0.85f, 0.95f, 1});
    SceneObject& ring = Box(screen, "Ring", {0.5f, 0.42f}, {0.5f, 0.5f}, {0, 0}, {360, 360});
    Paint(ring, {1.f, 0.78f, 0.2f, 1}, "ring");
    Label(Box(screen, "Countdown", {0.5f, 0.42f}, {0.5f, 0.5f}, {0, 0}, {360, 360}), "", 150,
          {1, 1, 1, 1});
    ButtonBox(screen, "Close", {1, 1}, {1, 1}, {-40, -60}, {150, 150}, {0.3f, 0.32f, 0.38f, 1},
              "circle", "X", 80);

    // The strip is a sibling of the screen, not its child, so either can be switched off without
    // the other.
    SceneObject& banner = root->AddChild(std::make_unique<SceneObject>("Banner"));
    auto& strip = banner.AddComponent<RectElement>();
    strip.SetAnchors({0, 0}, {1, 0});
    strip.SetPivot({0.5f, 0});
    strip.SetSizeDelta({0, 150});
    strip.SetBlocksTaps(true);
    Paint(banner, {0.95f, 0.95f, 0.97f, 1});
    Label(banner, "Advert banner", 48, {0.2f, 0.22f, 0.3f, 1});

    SceneObject& adopted = world.Adopt(std::move(root));
    world.MarkPersistent(adopted);
    return view;
}

// The paths used here must match the names and nesting given in Create. Refresh skips a text or
// ring that was not found, and does nothing at all without the screen or the banner.
void AdvertOverlayView::OnWake() {
    SceneObject& o = object();
    screen_ = o.FindChild("Screen");
    banner_ = o.FindChild("Banner");
    close_ = o.FindChild("Screen/Close");
    auto text = [&](std::string_view path) {
        SceneObject* c = o.FindChild(path);
        return c ? c->GetComponent<Text>() : nullptr;
    };
    title_ = text("Screen/Title");
    message_ = text("Screen/Message");
    countdown_ = text("Screen/Countdown");
    if (SceneObject* ring = o.FindChild("Screen/Ring")) {
        ring_ = ring->GetComponent<Image>();
        ring_->SetFillMethod(FillMethod::Radial360);
        ring_->SetFillOrigin(FillOrigin::Top);
    }
    if (close_)
        if (auto* b = close_->GetComponent<Button>())
            b->AddOnClick([this] {
                if (adverts_) adverts_->PressClose();
            });
    if (screen_)
        if (auto* b = screen_->GetComponent<Button>())
            b->AddOnClick([this] {
                if (adverts_) adverts_->PressAdvert();
            });
    // Sets the tree right at once instead of waiting for the first late step: with no advert
    // playing, this is what hides the screen.
    Refresh();
}

void AdvertOverlayView::OnLateUpdate() {
    Refresh();
}

void AdvertOverlayView::Refresh() {
    if (!adverts_ || !screen_ || !banner_) return;
    const auto& showing = adverts_->showing();
    if (screen_->activeSelf() != showing.has_value()) screen_->SetActive(showing.has_value());
    // A playing advert hides the strip but leaves the network's bannerVisible alone, so the strip
    // returns once the advert ends.
    const bool banner = adverts_->bannerVisible() && !showing;
    if (banner_->activeSelf() != banner) banner_->SetActive(banner);
    if (!showing) return;
    const bool rewarded = showing->format == AdFormat::Rewarded;
    // Rounded up so that 0 is not shown while time remains: 4.2 seconds left reads 5, and 0.3
    // reads 1.
    const int seconds = static_cast<int>(std::ceil(showing->secondsLeft));
    if (title_) title_->SetText(rewarded ? "Rewarded advert" : "Advert");
    if (message_)
        message_->SetText(rewarded
                              ? "Watch to the end to earn the reward.\nClosing now earns nothing."
                              : "The advert closes by itself.");
    if (countdown_) countdown_->SetText(std::to_string(seconds));
    // The ring shows the share of time left: 3 of 5 seconds fills 0.6. A duration of 0 gives an
    // empty ring instead of a division by zero.
    if (ring_)
        ring_->SetFillAmount(showing->duration > 0 ? showing->secondsLeft / showing->duration : 0);
}

}  // namespace engine
