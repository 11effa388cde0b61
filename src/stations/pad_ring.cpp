/*
 * Runs the timed ring on a pad: Start tweens an image's fill and calls back when it completes,
 * Cancel stops it early. Per-image rings are killed through their scene object and reset
 * themselves; shared ones are killed by tag. Both calls must therefore get the same rules.
 */
#include "stations/pad_ring.h"

#include <memory>

#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/ui/image.h"

using engine::Tweens;

void PadRing::Start(engine::Image& image, const PadRules& rules, const std::string& sharedTag,
                    std::function<void()> whenRound) {
    engine::Image* ring = &image;
    const bool perImage = rules.rings == PadRings::PerImage;
    // Must precede the new tween, which carries the same target and would be killed too.
    if (perImage) Tweens::KillTarget(ring->object());
    const float start = StartValue(rules);
    ring->SetFillAmount(start);
    // Shared because the completion and kill callbacks both outlive this call and need the same
    // flag.
    auto round = std::make_shared<bool>(false);
    engine::TweenHandle fill = Tweens::Float([ring] { return ring->fillAmount(); },
                                             [ring](float v) { ring->SetFillAmount(v); },
                                             EndValue(rules), rules.ringSeconds)
                                   .SetEase(engine::Ease::Linear)
                                   .SetTarget(ring->object())
                                   .OnComplete([round, whenRound = std::move(whenRound)] {
                                       *round = true;
                                       if (whenRound) whenRound();
                                   });
    if (!perImage) {
        // Returns before a kill step is attached, so resetting a shared ring is left to Cancel.
        fill.SetId(sharedTag);
        return;
    }
    const bool backWhenRound = rules.ringBackWhenRound;
    fill.OnKill([ring, start, round, backWhenRound] {
        if (!*round || backWhenRound) ring->SetFillAmount(start);
    });
}

void PadRing::Cancel(engine::Image* image, const PadRules& rules, const std::string& sharedTag) {
    if (rules.rings == PadRings::PerImage) {
        // The ring's own kill step puts it back.
        if (image) Tweens::KillTarget(image->object());
        return;
    }
    Tweens::Kill(sharedTag);
    if (image && rules.emptyCancelledRing) image->SetFillAmount(StartValue(rules));
}
