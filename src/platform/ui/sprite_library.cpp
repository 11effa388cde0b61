#include "platform/ui/sprite_library.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/log.h"
#include "platform/core/math.h"

namespace engine {
namespace {

// Coverage of a signed distance (negative inside) over about one texel.
float Cover(float distance) {
    return std::clamp(0.5f - distance, 0.f, 1.f);
}

struct Rgba {
    float r, g, b, a;
};

// Fills a size x size sprite from a shader taking the texel centre in
// -1..1 (y up) and the size of one texel in those units.
SpritePixels Paint(int size, const std::function<Rgba(Vec2, float)>& shade) {
    SpritePixels s;
    s.width = s.height = size;
    s.rgba.resize(size_t(size) * size * 4);
    const float texel = 2.f / float(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Vec2 p{(x + 0.5f) * texel - 1.f, 1.f - (y + 0.5f) * texel};
            const Rgba c = shade(p, texel);
            uint8_t* out = &s.rgba[(size_t(y) * size + x) * 4];
            out[0] = uint8_t(std::lround(std::clamp(c.r, 0.f, 1.f) * 255.f));
            out[1] = uint8_t(std::lround(std::clamp(c.g, 0.f, 1.f) * 255.f));
            out[2] = uint8_t(std::lround(std::clamp(c.b, 0.f, 1.f) * 255.f));
            out[3] = uint8_t(std::lround(std::clamp(c.a, 0.f, 1.f) * 255.f));
        }
    return s;
}

// Shapes leave a one-texel clear margin so filtering never bleeds in
// neighbours from the atlas.
constexpr float kEdge = 0.96f;

SpritePixels Circle() {
    return Paint(128, [](Vec2 p, float t) {
        return Rgba{1, 1, 1, Cover((glm::length(p) - kEdge) / t)};
    });
}

SpritePixels Ring() {
    return Paint(128, [](Vec2 p, float t) {
        const float d = std::abs(glm::length(p) - (kEdge - 0.09f)) - 0.09f;
        return Rgba{1, 1, 1, Cover(d / t)};
    });
}

SpritePixels Coin() {
    return Paint(128, [](Vec2 p, float t) {
        const float r = glm::length(p);
        const float disc = Cover((r - kEdge) / t);
        // Darker rim, a thin groove, a lit upper-left face.
        const float rim = Cover((0.78f - r) / t);
        const float groove = Cover((std::abs(r - 0.66f) - 0.035f) / t);
        const float light = 0.12f * std::clamp(p.y - p.x, -1.f, 1.f);
        Rgba c{0.80f, 0.55f, 0.10f, disc};
        const float face = rim * (1.f - groove);
        c.r += face * (0.18f + light);
        c.g += face * (0.22f + light);
        c.b += face * (0.05f + light * 0.5f);
        return c;
    });
}

SpritePixels Arrow() {
    return Paint(128, [](Vec2 p, float t) {
        // Head: a triangle from y = 0.05 to the tip at 0.92; shaft below it.
        const float headHalf = 0.85f * (0.92f - p.y) / 0.87f;
        const float head =
            (p.y >= 0.05f && p.y <= 0.92f) ? Cover((std::abs(p.x) - headHalf) / t) : 0.f;
        const float shaft =
            (p.y < 0.06f && p.y > -0.92f) ? Cover((std::abs(p.x) - 0.32f) / t) : 0.f;
        return Rgba{1, 1, 1, std::max(head, shaft)};
    });
}

SpritePixels Play() {
    return Paint(128, [](Vec2 p, float t) {
        // A right-pointing triangle: tip at x = 0.9, base at x = -0.6.
        const float half = 0.8f * (0.9f - p.x) / 1.5f;
        const float sides = Cover((std::abs(p.y) - half) / t);
        return Rgba{1, 1, 1, std::min(sides, Cover((-0.6f - p.x) / t))};
    });
}

SpritePixels Star() {
    return Paint(128, [](Vec2 p, float t) {
        // A five-pointed star: the distance to the nearest of its ten edges,
        // folded into one slice of the circle.
        const float pi = 3.14159265f;
        const float slice = 2.f * pi / 5.f;
        float a = std::atan2(p.x, p.y);
        a = std::fmod(a + slice * 0.5f + 4.f * pi, slice) - slice * 0.5f;
        const float r = glm::length(p);
        const Vec2 q{std::abs(std::sin(a)) * r, std::cos(a) * r};
        // The edge from the tip (0, 0.92) to the inner corner at 36°.
        const Vec2 tip{0.f, 0.92f};
        const Vec2 inner{std::sin(slice * 0.5f) * 0.4f, std::cos(slice * 0.5f) * 0.4f};
        const Vec2 e = inner - tip;
        const Vec2 n = glm::normalize(Vec2(e.y, -e.x));
        const float side = glm::dot(q - tip, n);
        return Rgba{1, 1, 1, Cover(-side / t)};
    });
}

SpritePixels RoundedRect() {
    constexpr int kSize = 64;
    constexpr float kRadius = 22.f;  // texels
    SpritePixels s = Paint(kSize, [](Vec2 p, float t) {
        // Work in texels from the sprite centre.
        const Vec2 q = glm::abs(p / t);
        const float half = kSize / 2.f - 1.f;  // one clear texel
        const Vec2 d = q - Vec2(half - kRadius);
        const float outside =
            glm::length(glm::max(d, Vec2(0.f))) + std::min(std::max(d.x, d.y), 0.f) - kRadius;
        return Rgba{1, 1, 1, Cover(outside)};
    });
    s.border = 24;
    return s;
}

// Signed distance to a box of half size `half` centred at `c` with corners
// rounded by `r` (negative inside).
float BoxDistance(Vec2 p, Vec2 c, Vec2 half, float r) {
    const Vec2 d = glm::abs(p - c) - (half - Vec2(r));
    return glm::length(glm::max(d, Vec2(0.f))) + std::min(std::max(d.x, d.y), 0.f) - r;
}

// Lays `top` over `c` with coverage `a`.
void Over(Rgba& c, Rgba top, float a) {
    const float keep = 1.f - a;
    c.r = top.r * a + c.r * keep;
    c.g = top.g * a + c.g * keep;
    c.b = top.b * a + c.b * keep;
    c.a = a + c.a * keep;
}

// The reward pictures are drawn in colour: the item manager shows them
// black for the part not yet earned.
SpritePixels Suitcase() {
    return Paint(128, [](Vec2 p, float t) {
        Rgba c{0, 0, 0, 0};
        // Handle: a rounded ring over the lid.
        const float handle = std::abs(BoxDistance(p, {0.f, 0.62f}, {0.26f, 0.2f}, 0.12f)) - 0.06f;
        Over(c, {0.35f, 0.22f, 0.12f, 1}, Cover(handle / t) * (p.y > 0.5f ? 1.f : 0.f));
        const float body = BoxDistance(p, {0.f, -0.12f}, {0.86f, 0.66f}, 0.16f);
        Over(c, {0.93f, 0.62f, 0.18f, 1}, Cover(body / t));
        // Two straps and a lit top edge.
        for (float x : {-0.45f, 0.45f})
            Over(c, {0.62f, 0.36f, 0.12f, 1},
                 Cover((std::abs(p.x - x) - 0.07f) / t) * Cover(body / t));
        Over(c, {1.f, 0.84f, 0.42f, 1},
             Cover((std::abs(p.y - 0.42f) - 0.05f) / t) * Cover(body / t));
        return c;
    });
}

SpritePixels Aeroplane() {
    return Paint(128, [](Vec2 p, float t) {
        // Seen from above, nose up: fuselage, swept wings, tail plane.
        const float fuselage = BoxDistance(p, {0.f, 0.f}, {0.13f, 0.9f}, 0.13f);
        const float wy = -0.05f + std::abs(p.x) * 0.45f;
        const float wing = std::max(std::abs(p.y - wy) - 0.14f, std::abs(p.x) - 0.92f);
        const float ty = -0.72f + std::abs(p.x) * 0.35f;
        const float tail = std::max(std::abs(p.y - ty) - 0.09f, std::abs(p.x) - 0.38f);
        Rgba c{0, 0, 0, 0};
        Over(c, {0.18f, 0.44f, 0.84f, 1}, Cover(std::min(wing, tail) / t));
        Over(c, {0.96f, 0.97f, 0.98f, 1}, Cover(fuselage / t));
        Over(c, {0.16f, 0.2f, 0.26f, 1},
             Cover(BoxDistance(p, {0.f, 0.66f}, {0.07f, 0.1f}, 0.06f) / t));
        return c;
    });
}

SpritePixels GoldStar() {
    return Paint(128, [](Vec2 p, float t) {
        // A five-pointed star: the distance to the nearest edge of one
        // point, folded into a tenth of the turn.
        constexpr float kPi = 3.14159265f;
        const float angle = std::atan2(p.x, p.y);
        const float sector = 2.f * kPi / 5.f;
        const float a = std::fmod(std::abs(angle) + sector * 0.5f, sector) - sector * 0.5f;
        const Vec2 q = glm::length(p) * Vec2(std::abs(std::sin(a)), std::cos(a));
        const Vec2 tip{0.f, 0.94f},
            valley{0.38f * std::sin(sector * 0.5f), 0.38f * std::cos(sector * 0.5f)};
        const Vec2 edge = valley - tip;
        const float h = std::clamp(glm::dot(q - tip, edge) / glm::dot(edge, edge), 0.f, 1.f);
        const float side = edge.x * (q.y - tip.y) - edge.y * (q.x - tip.x);
        const float d = glm::length(q - tip - edge * h) * (side > 0.f ? -1.f : 1.f);
        Rgba c{0, 0, 0, 0};
        Over(c, {0.98f, 0.72f, 0.12f, 1}, Cover(d / t));
        Over(c, {1.f, 0.88f, 0.36f, 1}, Cover((d + 0.12f) / t));
        return c;
    });
}

// The HUD's sound and vibration switches: white pictograms tinted by the
// image colour; "slash" is laid over either for the off state.
SpritePixels Speaker() {
    return Paint(128, [](Vec2 p, float t) {
        // A box and its cone on the left, two sound waves to the right.
        const float box = BoxDistance(p, {-0.62f, 0.f}, {0.16f, 0.24f}, 0.05f);
        const float coneHalf = 0.24f + (p.x + 0.5f) * 0.75f;
        const float cone = std::max(std::abs(p.y) - coneHalf, std::abs(p.x + 0.3f) - 0.26f);
        float shape = std::min(box, cone);
        const Vec2 o{-0.1f, 0.f};
        const float r = glm::length(p - o);
        const bool right = p.x > o.x + 0.05f && std::abs(p.y) < (p.x - o.x) * 1.25f;
        for (float wave : {0.42f, 0.72f})
            if (right) shape = std::min(shape, std::abs(r - wave) - 0.07f);
        return Rgba{1, 1, 1, Cover(shape / t)};
    });
}

SpritePixels Vibrate() {
    return Paint(128, [](Vec2 p, float t) {
        // A phone outline with a screen, and two buzz marks on each side.
        const float phone = std::abs(BoxDistance(p, {0.f, 0.f}, {0.3f, 0.62f}, 0.12f)) - 0.07f;
        const float button = glm::length(p - Vec2(0.f, -0.46f)) - 0.06f;
        float shape = std::min(phone, button);
        for (float side : {-1.f, 1.f})
            for (float x : {0.5f, 0.7f}) {
                const float len = x < 0.6f ? 0.32f : 0.2f;
                shape = std::min(shape, BoxDistance(p, {side * x, 0.f}, {0.05f, len}, 0.05f));
            }
        return Rgba{1, 1, 1, Cover(shape / t)};
    });
}

SpritePixels Slash() {
    return Paint(128, [](Vec2 p, float t) {
        // A red bar from the upper left to the lower right with a white rim.
        const Vec2 n = glm::normalize(Vec2(1.f, 1.f));
        const float along = std::abs(p.x - p.y) * 0.7071f;
        const float bar = std::max(std::abs(glm::dot(p, n)) - 0.08f, along - 0.8f);
        Rgba c{0, 0, 0, 0};
        Over(c, {1, 1, 1, 1}, Cover((bar - 0.06f) / t));
        Over(c, {0.86f, 0.18f, 0.2f, 1}, Cover(bar / t));
        return c;
    });
}

// The built-ins with the size and border each painter makes, so that a
// sprite's size is known without painting it.
struct Builtin {
    const char* name;
    int size;
    int border;
    SpritePixels (*paint)();
};
constexpr Builtin kBuiltins[] = {
    {"circle", 128, 0, Circle},     {"ring", 128, 0, Ring},
    {"coin", 128, 0, Coin},         {"arrow", 128, 0, Arrow},
    {"play", 128, 0, Play},         {"roundedRect", 64, 24, RoundedRect},
    {"suitcase", 128, 0, Suitcase}, {"aeroplane", 128, 0, Aeroplane},
    {"goldStar", 128, 0, GoldStar}, {"star", 128, 0, Star},
    {"speaker", 128, 0, Speaker},   {"vibrate", 128, 0, Vibrate},
    {"slash", 128, 0, Slash}};

}  // namespace

SpriteLibrary::SpriteLibrary() {
    for (const Builtin& b : kBuiltins) {
        SpritePixels& s = sprites_[b.name];
        s.width = s.height = b.size;
        s.border = b.border;
        unpainted_[b.name] = b.paint;
    }
}

void SpriteLibrary::PaintNow(Sprites::iterator it) const {
    auto pending = unpainted_.find(it->first);
    if (pending == unpainted_.end()) return;
    it->second = pending->second();
    unpainted_.erase(pending);
}

const SpritePixels* SpriteLibrary::Find(std::string_view name) const {
    auto it = sprites_.find(name);
    if (it == sprites_.end()) return nullptr;
    PaintNow(it);
    return &it->second;
}

std::optional<SpriteSize> SpriteLibrary::SizeOf(std::string_view name) const {
    auto it = sprites_.find(name);
    if (it == sprites_.end()) return std::nullopt;
    return SpriteSize{it->second.width, it->second.height, it->second.border};
}

const SpriteLibrary::Sprites& SpriteLibrary::all() const {
    for (auto it = sprites_.begin(); it != sprites_.end() && !unpainted_.empty(); ++it)
        PaintNow(it);
    return sprites_;
}

bool SpriteLibrary::Add(std::string name, SpritePixels pixels) {
    const size_t want = size_t(std::max(pixels.width, 0)) * size_t(std::max(pixels.height, 0)) * 4;
    if (name.empty() || pixels.width <= 0 || pixels.height <= 0 || pixels.rgba.size() != want) {
        LogError("sprite '" + name + "' not added: it needs a name, a positive size and width x " +
                 "height x 4 bytes of RGBA (got " + std::to_string(pixels.width) + " x " +
                 std::to_string(pixels.height) + " with " + std::to_string(pixels.rgba.size()) +
                 " bytes)");
        return false;
    }
    unpainted_.erase(name);
    sprites_[std::move(name)] = std::move(pixels);
    ++version_;
    return true;
}

std::vector<std::string> SpriteLibrary::names() const {
    std::vector<std::string> out;
    for (auto& [name, _] : sprites_) out.push_back(name);
    return out;
}

std::string SpriteLibrary::NameList() const {
    std::string out;
    for (auto& [name, _] : sprites_) out += (out.empty() ? "" : ", ") + name;
    return out;
}

}  // namespace engine
