/*
 * Converts between float colours and stored bytes, and flips rows in place. Pixel coordinates must
 * lie inside the bitmap.
 */
#include "platform/render/bitmap.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
uint8_t ToByte(float v) {
    // Adding a half rounds to nearest: 0.5 becomes 127.5, then 128.
    return uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}
}  // namespace

Color Bitmap::GetPixel(int x, int y) const {
    const uint8_t* p = at(x, y);
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void Bitmap::SetPixel(int x, int y, const Color& c) {
    uint8_t* p = at(x, y);
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Bitmap::FlipVertically() {
    const size_t row = size_t(width) * 4;
    // Stops at the middle, or rows would swap back; an odd height keeps its centre row.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + long(y * row), rgba.begin() + long((y + 1) * row),
                         rgba.begin() + long((height - 1 - y) * row));
}

}  // namespace engine
