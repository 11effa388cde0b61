/*
 * Paints small pictures from formulas and finds them by name. A name leads either to the band
 * parser or to a table of painters with fixed sizes. The shaped pictures hand a function to Paint,
 * which runs it at the pixel centres and stores the colour it leaves. Such a function joins
 * distances with min, intersects them with max, turns the result into coverage and blends a
 * colour, so the order of blends is the order of layers. No state is kept between calls, and the
 * same arguments paint the same pixels again.
 */
#include "platform/render/texture_factory.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Painting works on signed distances in picture units (0..1 across): a
// shape covers a pixel by how far inside its edge the pixel's centre lies,
// which gives anti-aliased edges without supersampling.
using Vec = Vec2;

// Distances are negative inside a shape. The edge ramp is one pixel wide: half a pixel inside
// gives 1, exactly on the edge 0.5, half a pixel outside 0. The distance and the pixel must be in
// the same unit, or the edge turns blurred or jagged.
float Coverage(float distance, float pixel) {
    return std::clamp(0.5f - distance / pixel, 0.f, 1.f);
}

float CircleDist(Vec p, Vec c, float r) {
    return glm::length(p - c) - r;
}

// Scales the space so the ellipse becomes a unit circle, then scales back by the smaller radius.
// The edge is exact but distances off it are not: with radii 0.05 and 0.08, a point 0.08 beyond
// the long end reads as 0.05. Both radii must be non-zero.
float EllipseDist(Vec p, Vec c, Vec r) {
    Vec q = (p - c) / r;
    return (glm::length(q) - 1.f) * std::min(r.x, r.y);
}

// `half` is the outer half-size with the rounding included, so a larger `round` cuts the corners
// without growing the box. Keep `round` at or below the smaller half-size; when equal, as in the
// baggage belt, the ends become half circles.
float BoxDist(Vec p, Vec c, Vec half, float round) {
    Vec d = glm::abs(p - c) - half + Vec(round);
    return glm::length(glm::max(d, Vec(0))) + std::min(std::max(d.x, d.y), 0.f) - round;
}

float SegmentDist(Vec p, Vec a, Vec b, float r) {
    Vec pa = p - a, ba = b - a;
    // Position of the nearest point along the segment, held to 0..1 so the ends are round caps of
    // radius r. The two end points must differ, since equal ones divide zero by zero.
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
    return glm::length(pa - ba * h) - r;
}

// Alpha-over of `c` with coverage `k` onto `dst`.
void Blend(Color& dst, const Color& c, float k) {
    // Colours are stored unmultiplied, hence the division by outA in the mix. White at half
    // coverage over a transparent pixel stays pure white with alpha 0.5, so soft edges get no dark
    // fringe.
    float a = c.a * k;
    float outA = a + dst.a * (1 - a);
    // Nothing has been painted here yet, and dividing by a zero alpha would give NaN colours.
    if (outA <= 0) {
        dst = {0, 0, 0, 0};
        return;
    }
    auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / outA; };
    dst = {mix(c.r, dst.r), mix(c.g, dst.g), mix(c.b, dst.b), outA};
}

// Calls `paint(point, pixelSize, colour)` for every pixel; the point has y up.
Bitmap Paint(int size, const std::function<void(Vec, float, Color&)>& paint) {
    Bitmap img(size, size);
    const float px = 1.f / float(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Each pixel starts transparent, so a painter that only blends leaves its background
            // see-through.
            Color c{0, 0, 0, 0};
            // Samples the pixel's centre and flips the rows: at size 4, pixel (0, 0) is the point
            // (0.125, 0.875).
            paint({(x + 0.5f) * px, 1.f - (y + 0.5f) * px}, px, c);
            img.SetPixel(x, y, c);
        }
    return img;
}

const Color kYellow{1.f, 0.82f, 0.2f, 1};
const Color kOutline{0.55f, 0.33f, 0.05f, 1};
const Color kDark{0.25f, 0.15f, 0.08f, 1};
const Color kWhite{1, 1, 1, 1};

void FaceBase(Vec p, float px, Color& c) {
    // The darker disc must come first: the yellow one covers all but a ring 0.04 wide, about 2.5
    // pixels at size 64.
    Blend(c, kOutline, Coverage(CircleDist(p, {0.5f, 0.5f}, 0.46f), px));
    Blend(c, kYellow, Coverage(CircleDist(p, {0.5f, 0.5f}, 0.42f), px));
}

// Works in units of `s` around the centre: two round lobes joined with a wedge whose tip is at (0,
// -1), since 0.75 - 0.75 is 0 there. A heart of size 0.09 thus ends 0.09 below its centre.
float HeartDist(Vec p, Vec c, float s) {
    Vec q = (p - c) / s;
    float lobes = std::min(CircleDist(q, {-0.5f, 0.2f}, 0.55f), CircleDist(q, {0.5f, 0.2f}, 0.55f));
    // The point: below the lobes, inside two slanted edges.
    float v = std::max(std::abs(q.x) * 0.9f + (-q.y) * 0.75f - 0.75f, q.y - 0.3f);
    // Multiplying by `s` returns to picture units, which Coverage needs for an edge one pixel
    // wide.
    return std::min(lobes, v) * s;
}

}  // namespace

Bitmap TextureFactory::Solid(int size, const Color& color) {
    Bitmap img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) img.SetPixel(x, y, color);
    return img;
}

Bitmap TextureFactory::Checker(int size, int cells, const Color& a, const Color& b) {
    Bitmap img(size, size);
    // The inner max avoids division by zero, the outer one a zero cell when there are more cells
    // than pixels. The division rounds down, so size 10 with 4 cells gives squares of 2 pixels and
    // five of them across.
    const int cell = std::max(1, size / std::max(1, cells));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) img.SetPixel(x, y, ((x / cell + y / cell) % 2) ? b : a);
    return img;
}

Bitmap TextureFactory::Stripes(int size, int count, const Color& a, const Color& b) {
    return Paint(size, [&](Vec p, float px, Color& c) {
        // The phase runs through 0..1 once per pair of stripes; `b` takes the middle half, 0.25 to
        // 0.75, and `a` the rest. A whole `count` makes opposite borders match when the picture
        // repeats.
        float t = std::fmod((p.x + p.y) * float(count), 1.f);
        // Soft edges at both stripe borders.
        float k = Coverage(std::abs(t - 0.5f) - 0.25f, px * float(count) * 2.f);
        c = Color::Lerp(a, b, k);
    });
}

// One bad entry rejects the whole list, so a caller gets either every band or an empty picture. A
// single trailing comma is accepted, because the loop ends on the empty rest; a leading or doubled
// comma leaves an empty entry and fails.
Bitmap TextureFactory::Bands(std::string_view colours) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::vector<Color> bands;
    while (!colours.empty()) {
        const size_t comma = colours.find(',');
        const std::string_view one = colours.substr(0, comma);
        // The length is tested first, so the reads of one[0] to one[6] below stay in range.
        if (one.size() != 7 || one[0] != '#') return {};
        float ch[3];
        for (int i = 0; i < 3; ++i) {
            // Reads digit pairs at 1-2, 3-4 and 5-6. "#FF8000" gives 255, 128 and 0, stored as 1,
            // about 0.502 and 0.
            const int hi = hex(one[1 + i * 2]), lo = hex(one[2 + i * 2]);
            if (hi < 0 || lo < 0) return {};
            ch[i] = float(hi * 16 + lo) / 255.f;
        }
        bands.push_back({ch[0], ch[1], ch[2], 1.f});
        // Must leave before the removal below: npos + 1 wraps to 0, nothing would be removed and
        // the last colour would be added forever.
        if (comma == std::string_view::npos) break;
        colours.remove_prefix(comma + 1);
    }
    if (bands.empty()) return {};
    // Four pixels a band keeps the edges crisp under linear filtering.
    const int width = int(bands.size()) * 4;
    Bitmap img(width, 4);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < width; ++x) img.SetPixel(x, y, bands[size_t(x / 4)]);
    return img;
}

Bitmap TextureFactory::Arrow(int size) {
    return Paint(size, [](Vec p, float px, Color& c) {
        // A chevron ">" made of two thick strokes meeting at the tip.
        float d = std::min(SegmentDist(p, {0.3f, 0.85f}, {0.7f, 0.5f}, 0.1f),
                           SegmentDist(p, {0.3f, 0.15f}, {0.7f, 0.5f}, 0.1f));
        Blend(c, kWhite, Coverage(d, px));
    });
}

Bitmap TextureFactory::SoftCircle(int size) {
    return Paint(size, [](Vec p, float, Color& c) {
        // Scaled so that 1 is reached at the middle of each side; the corners lie beyond it and
        // clamp to alpha 0.
        float r = glm::length(p - Vec(0.5f)) * 2.f;
        float a = std::clamp(1.f - r, 0.f, 1.f);
        // A smoothstep of the alpha: 0.5 stays 0.5 while 0.25 drops to about 0.16, so the falloff
        // has no visible crease at the centre or rim. The colour stays white even where the alpha
        // is 0.
        c = {1, 1, 1, a * a * (3 - 2 * a)};
    });
}

Bitmap TextureFactory::Smoke(int size) {
    return Paint(size, [](Vec p, float, Color& c) {
        // A few overlapping soft blobs give an uneven puff.
        const Vec3 blobs[] = {
            {0.5f, 0.5f, 0.36f}, {0.36f, 0.58f, 0.22f}, {0.64f, 0.6f, 0.2f}, {0.55f, 0.36f, 0.22f}};
        // Takes the strongest blob instead of a sum, so overlaps do not saturate. The blobs stay
        // within 0.14 to 0.86, which keeps the border transparent, and the final factor caps the
        // alpha at 0.85.
        float a = 0;
        for (const Vec3& b : blobs) {
            float t = std::clamp(1.f - glm::length(p - Vec(b.x, b.y)) / b.z, 0.f, 1.f);
            a = std::max(a, t * t * (3 - 2 * t));
        }
        c = {1, 1, 1, a * 0.85f};
    });
}

Bitmap TextureFactory::Confetti(int size) {
    return Paint(size, [](Vec p, float px, Color& c) {
        Blend(c, kWhite, Coverage(BoxDist(p, {0.5f, 0.5f}, {0.42f, 0.26f}, 0.06f), px));
    });
}

Bitmap TextureFactory::EmojiFace(int size, Emoji kind) {
    return Paint(size, [kind](Vec p, float px, Color& c) {
        // The face goes down first, as the features below are blended over it. Happy and Laugh
        // differ only in their eyes and share the mouth.
        FaceBase(p, px, c);
        const Color red{0.9f, 0.15f, 0.25f, 1};
        switch (kind) {
            case Emoji::Happy:
            case Emoji::Laugh: {
                if (kind == Emoji::Happy) {
                    Blend(c, kDark, Coverage(EllipseDist(p, {0.36f, 0.6f}, {0.05f, 0.08f}), px));
                    Blend(c, kDark, Coverage(EllipseDist(p, {0.64f, 0.6f}, {0.05f, 0.08f}), px));
                } else {
                    // Squeezed eyes: two small arcs drawn as strokes.
                    for (float sx : {0.36f, 0.64f}) {
                        float d = std::min(SegmentDist(p, {sx - 0.07f, 0.6f}, {sx, 0.66f}, 0.025f),
                                           SegmentDist(p, {sx, 0.66f}, {sx + 0.07f, 0.6f}, 0.025f));
                        Blend(c, kDark, Coverage(d, px));
                    }
                }
                // The mouth: lower half of a disc.
                float mouth = std::max(CircleDist(p, {0.5f, 0.42f}, 0.2f), p.y - 0.42f);
                Blend(c, kDark, Coverage(mouth, px));
                // The max with `mouth` clips the tongue to it: the tongue's disc reaches down to
                // 0.19, but the mouth ends at 0.22.
                float tongue = std::max(CircleDist(p, {0.5f, 0.28f}, 0.09f), mouth);
                Blend(c, red, Coverage(tongue, px));
                break;
            }
            case Emoji::Love: {
                Blend(c, red, Coverage(HeartDist(p, {0.35f, 0.6f}, 0.09f), px));
                Blend(c, red, Coverage(HeartDist(p, {0.65f, 0.6f}, 0.09f), px));
                // Taking abs of a circle's distance and subtracting 0.025 gives a ring 0.05 thick;
                // the second term keeps only the part below y 0.4, which leaves a curved smile.
                float smile =
                    std::max(std::abs(CircleDist(p, {0.5f, 0.45f}, 0.18f)) - 0.025f, p.y - 0.4f);
                Blend(c, kDark, Coverage(smile, px));
                break;
            }
            case Emoji::Wow: {
                Blend(c, kDark, Coverage(CircleDist(p, {0.36f, 0.62f}, 0.06f), px));
                Blend(c, kDark, Coverage(CircleDist(p, {0.64f, 0.62f}, 0.06f), px));
                Blend(c, kDark, Coverage(EllipseDist(p, {0.5f, 0.32f}, {0.09f, 0.12f}), px));
                break;
            }
        }
    });
}

Bitmap TextureFactory::ThumbsUp(int size) {
    return Paint(size, [](Vec p, float px, Color& c) {
        const Color blue{0.2f, 0.55f, 0.95f, 1};
        const Color skin{1.f, 0.8f, 0.45f, 1};
        Blend(c, blue, Coverage(CircleDist(p, {0.5f, 0.5f}, 0.47f), px));
        // Fist, thumb and cuff.
        float fist = BoxDist(p, {0.54f, 0.38f}, {0.17f, 0.14f}, 0.06f);
        float thumb = SegmentDist(p, {0.46f, 0.5f}, {0.5f, 0.76f}, 0.07f);
        float hand = std::min(fist, thumb);
        // Subtracting from a distance grows the shape, so this dark copy shows as a rim 0.025 wide
        // around the skin drawn over it. Fist and thumb are joined beforehand, so no rim runs
        // between them.
        Blend(c, kDark, Coverage(hand - 0.025f, px));
        Blend(c, skin, Coverage(hand, px));
        float cuff = BoxDist(p, {0.3f, 0.38f}, {0.06f, 0.16f}, 0.02f);
        // Comes after the hand because the hand's rim reaches left to about 0.345, over the cuff's
        // right edge at 0.36; the cuff covers that overlap.
        Blend(c, kWhite, Coverage(cuff, px));
        for (float y : {0.31f, 0.39f, 0.47f})
            Blend(c, kDark, Coverage(SegmentDist(p, {0.5f, y}, {0.66f, y}, 0.008f), px));
    });
}

Bitmap TextureFactory::Waiting(int size) {
    return Paint(size, [](Vec p, float px, Color& c) {
        const Color grey{0.3f, 0.3f, 0.35f, 1};
        float bubble = BoxDist(p, {0.5f, 0.58f}, {0.42f, 0.28f}, 0.16f);
        // The tail of the bubble points down to the traveller.
        float tail = std::max(SegmentDist(p, {0.4f, 0.3f}, {0.3f, 0.1f}, 0.07f), -bubble - 0.5f);
        // Joined before the border is drawn, so bubble and tail share one outline with no line
        // across the joint.
        float shape = std::min(bubble, tail);
        // The grey shape is grown by 0.02 and the white one shrunk by 0.01, leaving a border 0.03
        // wide, about 2 pixels at size 64.
        Blend(c, grey, Coverage(shape - 0.02f, px));
        Blend(c, kWhite, Coverage(shape + 0.01f, px));
        for (float x : {0.3f, 0.5f, 0.7f})
            Blend(c, grey, Coverage(CircleDist(p, {x, 0.58f}, 0.065f), px));
    });
}

namespace {

// Icons are white silhouettes (tinted by their material) as one signed
// distance: holes are cut with max(shape, -hole).
float Cut(float shape, float hole) {
    // A point counts as inside only when it is in the shape and outside the hole. With shape -0.1
    // and hole -0.02 the result is 0.02, which is outside.
    return std::max(shape, -hole);
}

// Returns the distance to one silhouette in picture units. The order of joins and cuts matters: a
// hole cut from one part can be filled again by a part joined later, while a hole cut last goes
// through everything.
float IconDist(TextureFactory::Icon kind, Vec p) {
    using I = TextureFactory::Icon;
    switch (kind) {
        case I::CheckIn: {
            float body = BoxDist(p, {0.5f, 0.42f}, {0.3f, 0.24f}, 0.07f);
            // The handle is hollowed before it joins the body. Its hole starts at 0.65 and the
            // body ends at 0.66, so cutting later would nick the body's top.
            float handle = Cut(BoxDist(p, {0.5f, 0.72f}, {0.12f, 0.08f}, 0.04f),
                               BoxDist(p, {0.5f, 0.7f}, {0.06f, 0.05f}, 0.02f));
            float straps = std::min(BoxDist(p, {0.36f, 0.42f}, {0.025f, 0.2f}, 0.01f),
                                    BoxDist(p, {0.64f, 0.42f}, {0.025f, 0.2f}, 0.01f));
            return Cut(std::min(body, handle), straps);
        }
        case I::Security: {
            // A shield: a rounded top and sides narrowing to a point.
            Vec q = p - Vec(0.5f, 0.5f);
            float top = BoxDist(p, {0.5f, 0.62f}, {0.3f, 0.2f}, 0.06f);
            float point = std::abs(q.x) * 1.25f - (q.y + 0.38f) * 0.75f;
            float lower = std::max(point, q.y - 0.1f);
            float shield = std::min(top, std::max(lower, -0.5f));
            float tick = std::min(SegmentDist(p, {0.38f, 0.52f}, {0.47f, 0.42f}, 0.045f),
                                  SegmentDist(p, {0.47f, 0.42f}, {0.64f, 0.62f}, 0.045f));
            // The tick is see-through, not a second colour, so whatever lies behind the icon shows
            // through it.
            return Cut(shield, tick);
        }
        case I::Lounge: {
            float seat = BoxDist(p, {0.5f, 0.38f}, {0.28f, 0.08f}, 0.04f);
            float back = BoxDist(p, {0.5f, 0.6f}, {0.22f, 0.16f}, 0.06f);
            float arms = std::min(BoxDist(p, {0.2f, 0.44f}, {0.07f, 0.14f}, 0.05f),
                                  BoxDist(p, {0.8f, 0.44f}, {0.07f, 0.14f}, 0.05f));
            float legs = std::min(BoxDist(p, {0.27f, 0.22f}, {0.03f, 0.06f}, 0.01f),
                                  BoxDist(p, {0.73f, 0.22f}, {0.03f, 0.06f}, 0.01f));
            return std::min({seat, back, arms, legs});
        }
        case I::Immigration: {
            float book = BoxDist(p, {0.5f, 0.5f}, {0.24f, 0.32f}, 0.05f);
            // A ring from radius 0.085 to 0.135, made the same way as the smile of the Love face.
            float globe = std::abs(CircleDist(p, {0.5f, 0.56f}, 0.11f)) - 0.025f;
            float line = BoxDist(p, {0.5f, 0.3f}, {0.12f, 0.025f}, 0.01f);
            return Cut(book, std::min(globe, line));
        }
        case I::Baggage: {
            float bag = BoxDist(p, {0.5f, 0.55f}, {0.22f, 0.17f}, 0.05f);
            float handle = Cut(BoxDist(p, {0.5f, 0.76f}, {0.09f, 0.06f}, 0.03f),
                               BoxDist(p, {0.5f, 0.74f}, {0.045f, 0.035f}, 0.01f));
            float belt = BoxDist(p, {0.5f, 0.28f}, {0.4f, 0.05f}, 0.05f);
            float rollers = std::min({CircleDist(p, {0.25f, 0.28f}, 0.025f),
                                      CircleDist(p, {0.5f, 0.28f}, 0.025f),
                                      CircleDist(p, {0.75f, 0.28f}, 0.025f)});
            return std::min(std::min(bag, handle), Cut(belt, rollers));
        }
        case I::Cafe: {
            float cup = BoxDist(p, {0.45f, 0.4f}, {0.2f, 0.17f}, 0.07f);
            float handle = std::abs(CircleDist(p, {0.66f, 0.42f}, 0.08f)) - 0.03f;
            float saucer = BoxDist(p, {0.47f, 0.18f}, {0.3f, 0.03f}, 0.03f);
            float steam = std::min(SegmentDist(p, {0.38f, 0.66f}, {0.42f, 0.8f}, 0.025f),
                                   SegmentDist(p, {0.52f, 0.66f}, {0.56f, 0.8f}, 0.025f));
            return std::min({cup, handle, saucer, steam});
        }
        case I::DutyFree: {
            float bag = BoxDist(p, {0.5f, 0.4f}, {0.26f, 0.24f}, 0.05f);
            // Only the part of the ring above 0.62 is kept. The bag reaches up to 0.64, so the
            // ends of the handle sink into it without a gap.
            float handle =
                std::max(std::abs(CircleDist(p, {0.5f, 0.64f}, 0.12f)) - 0.03f, 0.62f - p.y);
            // A plain round hole of radius 0.07.
            float star = CircleDist(p, {0.5f, 0.42f}, 0.07f);
            return std::min(Cut(bag, star), handle);
        }
        case I::Taxi: {
            float body = BoxDist(p, {0.5f, 0.42f}, {0.36f, 0.12f}, 0.07f);
            float roof = BoxDist(p, {0.5f, 0.58f}, {0.22f, 0.1f}, 0.07f);
            float sign = BoxDist(p, {0.5f, 0.73f}, {0.08f, 0.04f}, 0.02f);
            float wheels =
                std::min(CircleDist(p, {0.3f, 0.28f}, 0.08f), CircleDist(p, {0.7f, 0.28f}, 0.08f));
            float windows = std::min(BoxDist(p, {0.41f, 0.58f}, {0.07f, 0.05f}, 0.02f),
                                     BoxDist(p, {0.59f, 0.58f}, {0.07f, 0.05f}, 0.02f));
            // The windows are cut from body and roof together: they start at 0.53 while the body
            // reaches 0.54, so cutting the roof alone would leave their lower edge filled.
            return std::min({Cut(std::min(body, roof), windows), sign, wheels});
        }
        case I::Parking: {
            float plate = BoxDist(p, {0.5f, 0.5f}, {0.34f, 0.34f}, 0.1f);
            float stem = SegmentDist(p, {0.42f, 0.28f}, {0.42f, 0.72f}, 0.055f);
            // The right part of a ring, from x 0.42 on. The two bars below meet it at heights 0.7
            // and 0.5, the ring's top and bottom, and share its half-width of 0.055, so the letter
            // has one even stroke.
            float bowl =
                std::max(std::abs(CircleDist(p, {0.52f, 0.6f}, 0.1f)) - 0.055f, 0.42f - p.x);
            float top = SegmentDist(p, {0.42f, 0.7f}, {0.52f, 0.7f}, 0.055f);
            float mid = SegmentDist(p, {0.42f, 0.5f}, {0.52f, 0.5f}, 0.055f);
            return Cut(plate, std::min({stem, bowl, top, mid}));
        }
    }
    // Reached only by a value outside the enum. A distance of 1 has no coverage, so the picture
    // stays transparent.
    return 1.f;
}

}  // namespace

Bitmap TextureFactory::IconPicture(int size, Icon kind) {
    return Paint(size, [kind](Vec p, float px, Color& c) {
        Blend(c, kWhite, Coverage(IconDist(kind, p), px));
    });
}

Bitmap TextureFactory::Tiles(int size, int tiles) {
    return Paint(size, [tiles](Vec p, float px, Color& c) {
        // Pale grout lines and a faint bevel on each tile's edge.
        Vec t = glm::fract(p * float(tiles));
        // Distance to the nearest tile border, divided by `tiles` to return to picture units. A
        // tile's middle in a 4-tile picture gives 0.5 / 4 = 0.125.
        float edge = std::min({t.x, t.y, 1.f - t.x, 1.f - t.y}) / float(tiles);
        // Grout covers 0.004 on both sides of a border, about 2 pixels in all at size 256. It also
        // runs along the picture's rim, so repeated copies join up.
        float grout = Coverage(edge - 0.004f, px);
        // Multiplying by `tiles` goes back to tile units, so the bevel takes the outer eighth of a
        // tile whatever their number, rising from 0.97 to full white.
        float shade = 0.97f + 0.03f * std::clamp(edge * float(tiles) * 8.f, 0.f, 1.f);
        Color base{shade, shade, shade, 1};
        c = Color::Lerp(base, {0.84f, 0.84f, 0.86f, 1}, grout);
    });
}

Bitmap TextureFactory::SoftSquare(int size) {
    return Paint(size, [](Vec p, float, Color& c) {
        float d = BoxDist(p, {0.5f, 0.5f}, {0.3f, 0.3f}, 0.1f);
        // Solid inside the box, then fading over 0.2. The box ends 0.3 from the centre, so the
        // fade reaches 0 at 0.5, right at the picture's border, and no hard edge shows.
        float a = std::clamp(1.f - d / 0.2f, 0.f, 1.f);
        c = {1, 1, 1, a * a * (3 - 2 * a)};
    });
}

namespace {

constexpr std::string_view kBands = "Bands:";

using Painter = Bitmap (*)();
struct NamedPicture {
    std::string_view name;
    Painter paint;
};

constexpr Color kLight{0.95f, 0.95f, 0.95f, 1}, kMid{0.78f, 0.8f, 0.84f, 1};
using TF = TextureFactory;
// Lambdas without captures convert to plain function pointers, which lets the table be constexpr.
// Sizes and colours are fixed here, as a painter takes no arguments.
constexpr NamedPicture kPictures[] = {
    {"White", [] { return TF::Solid(4, kWhite); }},
    {"Checker", [] { return TF::Checker(64, 8, kLight, kMid); }},
    {"Stripes",
     [] {
         return TF::Stripes(64, 4, {0.2f, 0.2f, 0.22f, 1}, {1.f, 0.8f, 0.1f, 1});
     }},
    {"Arrow", [] { return TF::Arrow(64); }},
    {"SoftCircle", [] { return TF::SoftCircle(64); }},
    {"Smoke", [] { return TF::Smoke(64); }},
    {"Confetti", [] { return TF::Confetti(32); }},
    {"EmojiHappy", [] { return TF::EmojiFace(64, TF::Emoji::Happy); }},
    {"EmojiLove", [] { return TF::EmojiFace(64, TF::Emoji::Love); }},
    {"EmojiWow", [] { return TF::EmojiFace(64, TF::Emoji::Wow); }},
    {"EmojiLaugh", [] { return TF::EmojiFace(64, TF::Emoji::Laugh); }},
    {"ThumbsUp", [] { return TF::ThumbsUp(64); }},
    {"Waiting", [] { return TF::Waiting(64); }},
    {"Tiles", [] { return TF::Tiles(256, 4); }},
    {"SoftSquare", [] { return TF::SoftSquare(64); }},
    {"IconCheckIn", [] { return TF::IconPicture(128, TF::Icon::CheckIn); }},
    {"IconSecurity", [] { return TF::IconPicture(128, TF::Icon::Security); }},
    {"IconLounge", [] { return TF::IconPicture(128, TF::Icon::Lounge); }},
    {"IconImmigration", [] { return TF::IconPicture(128, TF::Icon::Immigration); }},
    {"IconBaggage", [] { return TF::IconPicture(128, TF::Icon::Baggage); }},
    {"IconCafe", [] { return TF::IconPicture(128, TF::Icon::Cafe); }},
    {"IconDutyFree", [] { return TF::IconPicture(128, TF::Icon::DutyFree); }},
    {"IconTaxi", [] { return TF::IconPicture(128, TF::Icon::Taxi); }},
    {"IconParking", [] { return TF::IconPicture(128, TF::Icon::Parking); }},
};

// Names must match exactly, including case; the first match wins.
Painter PainterFor(std::string_view name) {
    for (const NamedPicture& p : kPictures)
        if (p.name == name) return p.paint;
    return nullptr;
}

}  // namespace

// The prefix is tested first because band names carry their own data and are not in the table. The
// substr is fine for names shorter than the prefix; they simply do not match.
Bitmap TextureFactory::Builtin(std::string_view name) {
    if (name.substr(0, kBands.size()) == kBands) return Bands(name.substr(kBands.size()));
    if (Painter paint = PainterFor(name)) return paint();
    return {};
}

// Hands back the painter without running it. A plain function pointer cannot carry a colour list,
// so "Bands:" names give null just as unknown ones do; null alone does not mean that Builtin would
// fail.
Bitmap (*TextureFactory::BuiltinPainter(std::string_view name))() {
    return PainterFor(name);
}

}  // namespace engine
