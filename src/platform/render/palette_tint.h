#pragma once
// PaletteTint: gives a character (or any model) its own colours from
// palettes each time it is shown, so a crowd built from one template is
// varied: each entry names a shared material and the colours it may take;
// every MeshRenderer slot under this object that uses that material gets the
// picked colour (MeshRenderer::SetTint: a tinted copy shared by every figure
// wearing that colour, so a crowd keeps no material of its own; the shared
// material is left alone).
//
// Which colour is picked follows the look number: `look` when it is 0 or
// more (a fixed look: the player, a named figure), otherwise the next number
// of a process-wide count taken on every enable, so a pooled figure shown
// again dresses anew. Picks are a hash of the look number and the entry,
// never a draw from the game's random source, so looks change nothing in
// the game and a run repeats with them. It owns nothing; it refers to the
// renderers through the objects below it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"

namespace engine {

struct PaletteEntry {
    std::string material;
    std::vector<Color> colors;

    static void DeclareFields(Fields<PaletteEntry>& f) {
        f.Field("material", &PaletteEntry::material).Field("colors", &PaletteEntry::colors);
    }
};

class PaletteTint : public ComponentOf<PaletteTint, Behaviour> {
public:
    static constexpr std::string_view kTypeName = "PaletteTint";

    std::vector<PaletteEntry> entries;
    int look = -1;

    static void DeclareFields(Fields<PaletteTint>& f) {
        f.Field("entries", &PaletteTint::entries).Field("look", &PaletteTint::look);
    }

    void OnEnable() override;
    // Tints the renderers for a look number now.
    void Apply(int lookNumber);
    // The look last applied (-1 before the first).
    int appliedLook() const { return applied_; }
    // The colour an entry takes for a look number.
    static Color Pick(const PaletteEntry& entry, int entryIndex, int lookNumber);

private:
    int applied_ = -1;
};

}  // namespace engine
