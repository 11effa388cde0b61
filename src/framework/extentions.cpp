#include "framework/extentions.h"

#include <cmath>
#include <cstdio>

namespace TAVRIN {

const std::array<std::string, 4> Extentions::shortNames = {"K", "M", "B", "T"};
std::map<float, engine::Seconds> Extentions::WaitDictionary;

void Extentions::RotateToDir(engine::Transform& t, const engine::Vec3& lookDir, float dampTime) {
    if (glm::length(lookDir) < 1e-6f) return;
    t.SetRotation(glm::slerp(t.rotation(), engine::LookRotation(lookDir), dampTime));
}

engine::Vec3 Extentions::DirectionTo(const engine::Transform& from, const engine::Vec3& to) {
    const engine::Vec3 d = to - from.position();
    const float len = glm::length(d);
    return len <= 0.00001f ? engine::Vec3(0) : d / len;
}

engine::Vec2 Extentions::With(engine::Vec2 v, std::optional<float> x, std::optional<float> y) {
    return {x.value_or(v.x), y.value_or(v.y)};
}

engine::Vec3 Extentions::With(engine::Vec3 v, std::optional<float> x, std::optional<float> y,
                              std::optional<float> z) {
    return {x.value_or(v.x), y.value_or(v.y), z.value_or(v.z)};
}

engine::Color Extentions::With(engine::Color c, std::optional<float> r, std::optional<float> g,
                               std::optional<float> b, std::optional<float> a) {
    return {r.value_or(c.r), g.value_or(c.g), b.value_or(c.b), a.value_or(c.a)};
}

std::string Extentions::Abbreviate(double value) {
    const int e = value > 0 ? static_cast<int>(std::trunc(std::log10(value))) : 0;
    if (e <= 3) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", std::round(value));
        return buf;
    }
    const int i = e < 15 ? e / 3 - 1 : 3;
    // Round to hundredths in whole numbers, half away from zero, so 12 345
    // gives 12.35 whatever the binary form of 12.345 is.
    const double hundredths = std::round(value / std::pow(10.0, 3 * i + 1));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f.%02d%s", std::floor(hundredths / 100),
                  static_cast<int>(std::fmod(hundredths, 100.0)), shortNames[i].c_str());
    return buf;
}

const engine::Seconds& Extentions::WaitFor(float seconds) {
    auto it = WaitDictionary.find(seconds);
    if (it == WaitDictionary.end()) it = WaitDictionary.emplace(seconds, engine::Seconds(seconds)).first;
    return it->second;
}

}  // namespace TAVRIN
