/*
 * Implements the helpers that are too long for the header or need engine types it only declares.
 * Most work on their arguments alone; the exceptions are the random points, which draw from the
 * game's shared generator, and the waits, which are kept in one process-wide table.
 */
#include "framework/extentions.h"

#include <cmath>
#include <cstdio>

#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"

namespace TAVRIN {

// Indexed by the power of a thousand minus one: 0 for thousands, 3 for trillions.
const std::array<std::string, 4> Extentions::shortNames = {"K", "M", "B", "T"};
std::map<float, engine::Seconds> Extentions::WaitDictionary;

// `dampTime` is the slerp fraction itself: 0 keeps the rotation, 1 snaps to the direction. A
// near-zero direction is ignored because it defines no facing.
void Extentions::RotateToDir(engine::Transform& t, const engine::Vec3& lookDir, float dampTime) {
    if (glm::length(lookDir) < 1e-6f) return;
    t.SetRotation(glm::slerp(t.rotation(), engine::LookRotation(lookDir), dampTime));
}

engine::Vec3 Extentions::DirectionTo(const engine::Transform& from, const engine::Vec3& to) {
    const engine::Vec3 d = to - from.position();
    const float len = glm::length(d);
    // The threshold keeps coinciding points from dividing by zero.
    return len <= 0.00001f ? engine::Vec3(0) : d / len;
}

// An empty optional keeps the component, while an explicit 0 replaces it; the other overloads work
// the same way.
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

engine::Color32 Extentions::With(engine::Color32 c, std::optional<uint8_t> r,
                                 std::optional<uint8_t> g, std::optional<uint8_t> b,
                                 std::optional<uint8_t> a) {
    return {r.value_or(c.r), g.value_or(c.g), b.value_or(c.b), a.value_or(c.a)};
}

engine::Vec3 Extentions::OnNavMesh(const engine::World& world, const engine::Vec3& point) {
    const auto* navigation = world.GetSubsystem<engine::Navigation>();
    if (!navigation) return point;
    return navigation->SamplePosition(point, 1.f).value_or(point);
}

engine::Vec3 Extentions::RandomPointInBounds(const engine::Bounds& box) {
    const engine::Vec3 lo = box.min(), hi = box.max();
    // Each call takes three draws from the shared generator, so changing their number or order
    // shifts the sequence for its other users.
    engine::Random& random = engine::GameRandom();
    const float x = random.Range(lo.x, hi.x);
    const float y = random.Range(lo.y, hi.y);
    const float z = random.Range(lo.z, hi.z);
    return {x, y, z};
}

// Uses the collider's bounds, so the point can lie outside a shape that does not fill them.
engine::Vec3 Extentions::RandomPointInBounds(const engine::Collider& box) {
    return RandomPointInBounds(box.bounds());
}

void Extentions::PlayIfNotPlaying(engine::AudioSource& source) {
    if (!source.isPlaying()) source.Play();
}

void Extentions::StopAndClear(engine::ParticleSystem& particles, bool withChildren) {
    particles.Stop(withChildren, true);
}

void Extentions::StopEmmision(engine::ParticleSystem& particles, bool withChildren) {
    particles.Stop(withChildren, false);
}

std::string Extentions::Abbreviate(double value) {
    // The exponent is the digit count less one for values from 1 up. Zero and negatives get 0 and
    // so print as plain whole numbers.
    const int e = value > 0 ? static_cast<int>(std::trunc(std::log10(value))) : 0;
    if (e <= 3) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", std::round(value));
        return buf;
    }
    // 12 345 has e = 4, giving i = 0 (K); 2 500 000 has e = 6, giving i = 1 (M). From 1e15 up the
    // index stays at T, so the number before it grows instead.
    const int i = e < 15 ? e / 3 - 1 : 3;
    // Round to hundredths in whole numbers, half away from zero, so 12 345
    // gives 12.35 whatever the binary form of 12.345 is.
    const double hundredths = std::round(value / std::pow(10.0, 3 * i + 1));
    char buf[64];
    // 12 345 / 10 rounds to 1235, which splits into 12 and 35. The `%02d` keeps the zero in values
    // such as 3.05.
    std::snprintf(buf, sizeof buf, "%.0f.%02d%s", std::floor(hundredths / 100),
                  static_cast<int>(std::fmod(hundredths, 100.0)), shortNames[i].c_str());
    return buf;
}

// The reference stays valid as more durations are added, since std::map does not move its elements
// and nothing here erases them. Keys are exact floats, so durations that differ slightly get
// separate entries.
const engine::Seconds& Extentions::WaitFor(float seconds) {
    auto it = WaitDictionary.find(seconds);
    if (it == WaitDictionary.end())
        it = WaitDictionary.emplace(seconds, engine::Seconds(seconds)).first;
    return it->second;
}

}  // namespace TAVRIN
