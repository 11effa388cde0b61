/*
 * Builds the services from one set of options and pumps adverts, social start-up and the review
 * prompt, in that order, on each OnDraw.
 */
#include "platform/services/services.h"

#include "platform/core/world.h"
#include "platform/services/advert_overlay_view.h"
#include "platform/services/review_dialog_view.h"

namespace engine {
namespace {

LocalAdvertSettings AdvertSettingsFor(const ServicesOptions& o) {
    // Given settings are taken whole, so their clock applies even where it disagrees with
    // windowed.
    if (o.adverts) return *o.adverts;
    LocalAdvertSettings s;
    s.clock = o.windowed ? AdClock::RealTime : AdClock::GameTime;
    return s;
}

}  // namespace

// links_ is declared ahead of social_, which keeps a pointer to it, so the opener is built before
// social_ and destroyed after it.
Services::Services(const ServicesOptions& options)
    : dataFolder_(options.dataFolder),
      windowed_(options.windowed),
      links_(options.windowed),
      adverts_(AdvertSettingsFor(options)),
      analytics_(options.dataFolder / kAnalyticsFile),
      social_(links_, options.windowed),
      review_(options.windowed),
      notifications_(options.dataFolder / kNotificationsFile),
      haptics_(options.windowed) {}

void Services::CreateViews(World& world) {
    AdvertOverlayView::Create(world, adverts_);
    ReviewDialogView::Create(world, review_);
}

void Services::Update(float gameSeconds, float realSeconds) {
    adverts_.Update(gameSeconds, realSeconds);
    social_.Update();
    review_.Update();
}

void Services::OnDraw(World& world) {
    Update(world.clock().deltaTime(), world.clock().unscaledDeltaTime());
}

}  // namespace engine
