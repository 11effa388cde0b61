/*
 * Simulates an advert network with a small state machine per format and a queue of listener
 * events. A format goes from Empty through Loading to Ready, and a full-screen one on to Showing
 * and back to Empty. Calls from the game change state at once but only queue their callbacks;
 * Update finishes loads, runs the countdown and delivers the queue. Nothing loads, counts down or
 * reaches a listener unless Update keeps being called.
 */
#include "platform/services/local_advert_network.h"

#include <algorithm>
#include <utility>

#include "platform/core/log.h"

namespace engine {

std::string_view AdUnitName(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return "rewardedvideo";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Banner:
            return "banner";
    }
    return "unknown";
}

LocalAdvertNetwork::LocalAdvertNetwork(LocalAdvertSettings settings) : settings_(settings) {}

void LocalAdvertNetwork::Raise(std::function<void(AdvertListener&)> event) {
    raised_.push_back(std::move(event));
}

void LocalAdvertNetwork::AddListener(AdvertListener* listener) {
    // Null and already registered listeners are ignored, so a listener gets each event once.
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void LocalAdvertNetwork::RemoveListener(AdvertListener* listener) {
    std::erase(listeners_, listener);
}

// Only records the request; the next Update marks the network initialised. The initialising_ flag
// covers that gap, so a second call in between is refused too.
void LocalAdvertNetwork::Initialise(std::string appKey, std::vector<AdFormat> units) {
    if (initialised_ || initialising_) {
        LogWarning("Adverts: the network is already initialised; Initialise runs once per process");
        return;
    }
    if (appKey.empty())
        LogWarning("Adverts: initialised without an application key; set the build's app key");
    appKey_ = std::move(appKey);
    units_ = std::move(units);
    initialising_ = true;
}

void LocalAdvertNetwork::ValidateIntegration() const {
    std::string units;
    // Joins the names with commas, for example "rewardedvideo, banner".
    for (AdFormat f : units_) units += (units.empty() ? "" : ", ") + std::string(AdUnitName(f));
    if (!initialised_)
        LogWarning("Adverts: integration: not initialised yet; call Initialise at start-up");
    else if (appKey_.empty())
        LogWarning("Adverts: integration: no application key; set the build's app key");
    else
        LogInfo("Adverts: integration OK (" + std::string(networkName()) +
                " network, units: " + (units.empty() ? "none" : units) + ")");
}

void LocalAdvertNetwork::Load(AdFormat format) {
    // A load asked for while initialising is accepted: the Update that completes the
    // initialisation also completes the load, and OnInitialised is queued ahead of OnLoaded.
    if (!initialised_ && !initialising_) {
        Raise([format](AdvertListener& l) {
            l.OnLoadFailed(format,
                           {AdErrorCode::NotInitialised,
                            "the advert network is not initialised: call Initialise first"});
        });
        return;
    }
    State& s = state_[Index(format)];
    // Asked while this format plays: the next one loads once it closes.
    if (s == State::Showing) reloadAfterShow_[Index(format)] = true;
    // A format that is already loading or ready is left as it is, so repeated calls do no extra
    // work.
    if (s == State::Empty) s = State::Loading;
}

bool LocalAdvertNetwork::IsReady(AdFormat format) const {
    return state_[Index(format)] == State::Ready;
}

void LocalAdvertNetwork::Show(AdFormat format, std::string placement) {
    auto fail = [&](AdErrorCode code, std::string message) {
        Raise([format, placement, code, message](AdvertListener& l) {
            l.OnShowFailed(format, placement, {code, message});
        });
    };
    State& s = state_[Index(format)];
    if (format == AdFormat::Banner) {
        // A banner stays Ready while visible, so after HideBanner it can be shown again without
        // another load. It raises no OnOpened and does not take the full-screen slot.
        if (s == State::Ready)
            bannerVisible_ = true;
        else
            fail(AdErrorCode::NotReady, "no banner is loaded: call Load(Banner) first");
        return;
    }
    if (s != State::Ready) {
        fail(AdErrorCode::NotReady, std::string(AdUnitName(format)) +
                                        " is not loaded: check IsReady, or Load and wait for "
                                        "OnLoaded");
        return;
    }
    // Reached when a different format is playing, since the playing one is not Ready and fails
    // above. The refused advert stays Ready for a later Show.
    if (showing_) {
        fail(AdErrorCode::AlreadyShowing, "another advert is on screen; show one at a time");
        return;
    }
    if (hooks_[Index(format)].showFails) {
        // The forced failure uses up the loaded advert, so another load is needed before the next
        // Show.
        s = State::Empty;
        fail(AdErrorCode::ShowFailed, "the advert failed to play (forced by a test hook)");
        if (format == AdFormat::Rewarded && settings_.autoLoadRewarded) Load(format);
        return;
    }
    s = State::Showing;
    ++shows_[Index(format)];
    const float duration =
        format == AdFormat::Rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
    showing_ = Showing{format, placement, duration, duration};
    Raise([format, placement](AdvertListener& l) { l.OnOpened(format, placement); });
}

void LocalAdvertNetwork::HideBanner() {
    bannerVisible_ = false;
}

void LocalAdvertNetwork::PressClose() {
    // A rewarded advert closed with 1.2 seconds left counts as not watched and earns nothing.
    if (showing_) Finish(showing_->secondsLeft <= 0);
}

void LocalAdvertNetwork::PressAdvert() {
    if (!showing_) return;
    Raise(
        [f = showing_->format, p = showing_->placement](AdvertListener& l) { l.OnClicked(f, p); });
}

// Needs an advert on screen; both callers check showing_ first.
void LocalAdvertNetwork::Finish(bool watchedToEnd) {
    // Copied because the reset below destroys the original, while the events and the reload still
    // need its format and placement.
    const Showing done = *showing_;
    showing_.reset();
    state_[Index(done.format)] = State::Empty;
    if (watchedToEnd && done.format == AdFormat::Rewarded) {
        ++rewardsEarned_;
        // Queued before OnClosed, so listeners learn of the reward before the close.
        Raise([p = done.placement](AdvertListener& l) { l.OnRewarded(p); });
    }
    Raise([f = done.format, p = done.placement](AdvertListener& l) { l.OnClosed(f, p); });
    // Reads and clears the request in one step, so it causes one reload only. The state is already
    // Empty here, which Load needs in order to start.
    const bool reload = std::exchange(reloadAfterShow_[Index(done.format)], false);
    if (reload || (done.format == AdFormat::Rewarded && settings_.autoLoadRewarded))
        Load(done.format);
}

void LocalAdvertNetwork::FinishLoad(AdFormat format) {
    State& s = state_[Index(format)];
    if (hooks_[Index(format)].noFill) {
        // Back to Empty, so the game may ask again; there is no retry from here.
        s = State::Empty;
        Raise([format](AdvertListener& l) {
            l.OnLoadFailed(format, {AdErrorCode::NoFill, "no advert to fill the request"});
        });
        return;
    }
    // IsReady turns true now, one Update before listeners receive OnLoaded.
    s = State::Ready;
    if (format == AdFormat::Banner) bannerVisible_ = true;
    Raise([format](AdvertListener& l) { l.OnLoaded(format); });
}

void LocalAdvertNetwork::Update(float gameSeconds, float realSeconds) {
    if (initialising_) {
        initialising_ = false;
        initialised_ = true;
        Raise([](AdvertListener& l) { l.OnInitialised(); });
        const bool hasRewarded =
            std::find(units_.begin(), units_.end(), AdFormat::Rewarded) != units_.end();
        if (settings_.autoLoadRewarded && hasRewarded) Load(AdFormat::Rewarded);
    }
    // Runs before the countdown, so a reload started by an advert ending below waits for the next
    // Update.
    for (AdFormat f : {AdFormat::Rewarded, AdFormat::Interstitial, AdFormat::Banner})
        if (state_[Index(f)] == State::Loading) FinishLoad(f);

    if (showing_) {
        const float dt = settings_.clock == AdClock::RealTime ? realSeconds : gameSeconds;
        // A negative step counts as 0, and a step longer than the time left stops at 0.
        showing_->secondsLeft = std::max(0.f, showing_->secondsLeft - std::max(dt, 0.f));
        // With a 5 second advert this closes it at 2.5 seconds left or less. It is tested before
        // the normal end, so even one long step to 0 gives no reward while the hook is on.
        if (earlyClose_ && showing_->format == AdFormat::Rewarded &&
            showing_->secondsLeft <= showing_->duration / 2)
            Finish(false);
        else if (showing_->secondsLeft <= 0)
            Finish(true);
    }

    // Takes the due events into a local list. Listeners may call back into the network while it
    // runs, and what they raise goes to raised_, so this loop does not grow.
    auto now = std::move(due_);
    due_.clear();
    for (auto& event : now) {
        // A listener may remove itself (or another) while events run.
        const auto listeners = listeners_;
        // Walks the copy, so changes to listeners_ do not disturb the loop, and checks the live
        // list, so a listener removed during this event is skipped. One added during it starts
        // with the following event.
        for (AdvertListener* l : listeners)
            if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) event(*l);
    }
    // Moves everything raised since the last Update, including by the listeners just called, to
    // the next one. Doing this before the delivery above would send events a frame early.
    due_ = std::move(raised_);
    raised_.clear();
}

}  // namespace engine
