#pragma once
// Bitmap: a plain block of 8-bit RGBA pixels, row 0 at the top. Textures keep
// their pixels in one; screenshots read the frame back into one. Owns its
// pixels by value.

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace engine {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* at(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const uint8_t* at(int x, int y) const {
        return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    // Row 0 becomes the last row: GL reads frames bottom-up.
    void FlipVertically();
};

}  // namespace engine
