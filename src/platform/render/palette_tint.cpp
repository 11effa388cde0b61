/*
 * Hashes a look number into one colour per palette entry and tints the slots that use the entry's
 * material.
 */
#include "platform/render/palette_tint.h"

#include "platform/core/scene_object.h"
#include "platform/render/mesh_renderer.h"

namespace engine {

namespace {

int& LookCounter() {
    static int next = 0;
    return next;
}

uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

}  // namespace

Color PaletteTint::Pick(const PaletteEntry& entry, int entryIndex, int lookNumber) {
    if (entry.colors.empty()) return {1, 1, 1, 1};
    // The + 1 keeps entry 0 away from Mix(0), which is 0.
    uint32_t h = Mix(uint32_t(lookNumber) * 0x9e3779b9U + Mix(uint32_t(entryIndex) + 1));
    return entry.colors[h % entry.colors.size()];
}

void PaletteTint::OnEnable() {
    // A fixed look takes no number from the shared count.
    Apply(look >= 0 ? look : LookCounter()++);
}

void PaletteTint::Apply(int lookNumber) {
    applied_ = lookNumber;
    std::vector<MeshRenderer*> renderers;
    object().GetComponentsInChildren(renderers, true);
    for (size_t e = 0; e < entries.size(); ++e) {
        const PaletteEntry& entry = entries[e];
        const Color c = Pick(entry, int(e), lookNumber);
        // Matching by name still works on the next look, because SetTint leaves the names
        // unchanged. If two entries name one material, the later one wins.
        for (MeshRenderer* r : renderers)
            for (size_t slot = 0; slot < r->materials.size(); ++slot)
                if (r->materials[slot] == entry.material) r->SetTint(c, int(slot));
    }
}

}  // namespace engine
