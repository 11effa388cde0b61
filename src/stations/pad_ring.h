#pragma once
// PadRing: a waiting ring, the radial image that runs while the player
// stands on a pad and does the pad's next step when it gets round: the two
// rings of an advert pad, the upgrade box's ring. The rules say how long it
// takes, whether it fills from empty or drains from full, and how it is
// tagged: by the shared tags "MoneyTimer" / "AdTimer" (cancelling one
// cancels it on every pad, and a ring that got round stays where it ended),
// or by its own image (back to its start whenever it stops; once round, only
// with ringBackWhenRound). The ring's
// tween belongs to the image's object and dies with it; the owner of the
// completion step must outlive the image or be its ancestor.

#include <functional>
#include <string>

#include "stations/unlock_pad_rules.h"

namespace engine {
class Image;
}

class PadRing {
public:
    // Where the ring starts and where it gets round.
    static float StartValue(const PadRules& rules) { return rules.ringDrains ? 1.f : 0.f; }
    static float EndValue(const PadRules& rules) { return rules.ringDrains ? 0.f : 1.f; }

    // Runs `image` from its start to its end in rules.ringSeconds, linearly;
    // `whenRound` when it gets there. `sharedTag` is the ring's tag under
    // PadRings::SharedTags.
    static void Start(engine::Image& image, const PadRules& rules, const std::string& sharedTag,
                      std::function<void()> whenRound);
    // Stops it (with shared tags, every ring of that tag); a per-image ring
    // goes back to its start, a shared one only with emptyCancelledRing.
    static void Cancel(engine::Image* image, const PadRules& rules, const std::string& sharedTag);
};
