/*
 * Formats a worker's remaining time, shows it, slides its panel and counts it down. Run drives the
 * owner's timer through a tween and calls the owner's show callback at the start and on each
 * update; the functions keep no state of their own, so the referenced timers must outlive the
 * tween.
 */
#include "framework/hire_clock.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "framework/extentions.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/ui/rect_element.h"
#include "platform/ui/text.h"

using engine::Tweens;
using TAVRIN::Extentions;

namespace HireClock {

std::string Format(float seconds) {
    // Fractions are cut off, not rounded: 125.9 gives 125 and reads 02:05, and the last
    // part-second reads 00:00.
    const int whole = std::max(0, static_cast<int>(seconds));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
    return text;
}

void Show(float seconds, engine::Text* balloon, engine::Text* button) {
    const std::string text = Format(seconds);
    if (balloon) balloon->SetText(text);
    if (button) button->SetText(text);
}

void Slide(engine::RectElement* panel, std::optional<float> from, float to, bool in,
           float seconds) {
    if (!panel) return;
    // Ends a slide still running on this panel, so that two tweens never pull x towards different
    // targets.
    Tweens::KillTarget(panel->object());
    if (in) Extentions::Show(panel);
    if (from) panel->SetAnchoredPosition({*from, panel->anchoredPosition().y});
    Tweens::Float([panel] { return panel->anchoredPosition().x; },
                  [panel](float x) {
                      panel->SetAnchoredPosition({x, panel->anchoredPosition().y});
                  },
                  to, seconds)
        .SetEase(in ? engine::Ease::OutBack : engine::Ease::InBack)
        .SetTarget(panel->object())
        .OnComplete([panel, in] {
            if (!in) Extentions::Hide(panel);
        });
}

void Run(float& timer, float& preTimer, float length, const char* id, engine::SceneObject& target,
         std::function<void()> show, std::function<void()> timeOut) {
    timer = length;
    show();
    Tweens::Float([&timer] { return timer; }, [&timer](float t) { timer = t; }, 0.f, length)
        .SetEase(engine::Ease::Linear)
        .SetId(id)
        .SetTarget(target)
        .OnUpdate(show)
        .OnComplete([&timer, length, timeOut = std::move(timeOut)] {
            // Reset before the callback, so a value timeOut gives the timer is not overwritten.
            timer = length;
            timeOut();
        })
        .OnKill([&timer, &preTimer, length] {
            // The copy must come first: killed with 45 of 120 seconds left, preTimer gets 45 and
            // timer returns to 120.
            preTimer = timer;
            timer = length;
        });
}

}  // namespace HireClock
