/*
 * Schedules reminders when the player leaves and cancels them on return. The pause and focus
 * callbacks both feed Update, which compares the new state with the remembered one and calls Send
 * or Cancel once per absence. Only the instance that claimed instance_ in OnWake acts; without a
 * Services subsystem, calls end in a warning.
 */
#include "framework/notification_manager.h"

#include "framework/helper.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/services/services.h"

namespace TAVRIN {
namespace {

engine::NotificationService* Service(engine::World* world) {
    auto* services = world ? world->GetSubsystem<engine::Services>() : nullptr;
    if (!services) {
        engine::LogWarning(
            "NotificationManager: the world has no Services, so no notification is sent; add "
            "engine::Services as a subsystem");
        return nullptr;
    }
    return &services->notifications();
}

}  // namespace

void NotificationManager::OnWake() {
    // A duplicate leaves before reaching the service, so it cannot cancel what the live manager
    // has scheduled.
    if (instance_ && instance_ != this) {
        world()->Destroy(object());
        return;
    }
    instance_ = this;
    if (engine::NotificationService* service = Service(world())) {
        service->CancelAll();
        service->RegisterChannel({CHANNEL_ID, CHANNEL_NAME, CHANNEL_DESCRIPTION, kImportanceHigh});
    }
}

void NotificationManager::OnStart() {
    if (instance_ == this) world()->MarkPersistent(object());
}

void NotificationManager::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the live manager.
    if (instance_ == this) instance_ = nullptr;
}

void NotificationManager::OnApplicationPause(bool paused) {
    engine::LogInfo(std::string("NotificationManager: paused ") + (paused ? "true" : "false"));
    Update(paused, focused_);
}

void NotificationManager::OnApplicationFocus(bool hasFocus) {
    Update(paused_, hasFocus);
}

void NotificationManager::Update(bool paused, bool focused) {
    // Leaving gives two signals (focus, then background) and so does coming
    // back, in either order: the first of each counts. A return that left
    // reminders behind would let them fire while the player plays.
    const bool leaving = (paused && !paused_) || (!focused && focused_);
    const bool returning = (!paused && paused_) || (focused && !focused_);
    paused_ = paused;
    focused_ = focused;
    if (instance_ != this) return;
    // Losing focus sends and sets away_; the pause that follows also counts as leaving but finds
    // away_ set, so nothing is scheduled twice. Coming back works the same way in reverse.
    if (!away_ && leaving) {
        away_ = true;
        Send();
    } else if (away_ && returning) {
        away_ = false;
        Cancel();
    }
}

const Notification& NotificationManager::GetRandomNotification() const {
    // The upper bound is excluded, so the pick is a valid index only if the list is not empty;
    // Send checks that first.
    const int pick = Helper::RandomInt(0, static_cast<int>(notifications.size()));
    return notifications[static_cast<size_t>(pick)];
}

void NotificationManager::Send() {
    engine::LogInfo("send");
    engine::NotificationService* service = Service(world());
    if (!service) return;
    if (notifications.empty()) {
        if (!notificationFireTimes.empty())
            engine::LogError(
                "NotificationManager: no texts to send; give `notifications` at least one title "
                "and message");
        return;
    }
    // One reading of the clock serves all entries, so their delays share a starting point. An
    // entry of 1 hour and 30 minutes first fires 5400 seconds from now and repeats at that
    // interval.
    const auto now = FireTime::Clock::now();
    for (const FireTime& f : notificationFireTimes) {
        const Notification& n = GetRandomNotification();
        engine::LocalNotification out;
        out.title = n.title;
        out.text = n.message;
        out.fireTime = f.GetFireTime(now);
        out.repeatInterval = f.GetRepeatInterval();
        out.largeIcon = LARGE_ICON_ID;
        out.channel = CHANNEL_ID;
        service->Schedule(std::move(out));
    }
}

void NotificationManager::Cancel() {
    engine::LogInfo("cancel");
    if (engine::NotificationService* service = Service(world())) service->CancelAll();
}

}  // namespace TAVRIN
