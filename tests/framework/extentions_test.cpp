/*
 * Checks the small shared helpers for number text, array edits, vectors, colours, navigation,
 * random points, sound, particles and object lists. Helpers that work on plain values are compared
 * with literal results, while those that need a scene get a headless host of their own, stepped by
 * hand so that time passes only when a test says so. The random generator is process-wide, so the
 * test that compares exact draws seeds it immediately before each run. The shuffle test does not
 * seed it and checks only which values come out, not their order.
 */
#include <gtest/gtest.h>

#include "framework/extentions.h"
#include "framework/helper.h"
#include "framework/random_extensions.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/headless_host.h"
#include "platform/core/random.h"
#include "platform/navigation/nav_surface.h"
#include "platform/navigation/navigation.h"
#include "platform/render/particle_system.h"

namespace TAVRIN {
namespace {

// Values below 10000 are printed in full, and from there on two decimals and a suffix are used.
// The suffix is chosen before rounding: 999999 is divided by 1000 to give 999.999, which prints as
// 1000.00K and does not move up to 1.00M. T is the largest suffix, so 1e15 becomes 1000.00T.
TEST(Abbreviate, MoneyTextTable) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},           {999, "999"},        {9999, "9999"},       {10000, "10.00K"},
        {12345, "12.35K"},  {150000, "150.00K"}, {999999, "1000.00K"}, {1000000, "1.00M"},
        {2500000, "2.50M"}, {3e9, "3.00B"},      {1e12, "1.00T"},      {1e15, "1000.00T"},
        {-25, "-25"},
    };
    for (const auto& c : cases) EXPECT_EQ(Extentions::Abbreviate(c.value), c.text) << c.value;
}

TEST(Extentions, ArrayEditsReturnNewArrays) {
    const std::vector<int> a{1, 2, 3};
    EXPECT_EQ(Extentions::Add(a, 4), (std::vector<int>{1, 2, 3, 4}));
    // AddAt pushes the later elements back, so three elements become four.
    EXPECT_EQ(Extentions::AddAt(a, 9, 1), (std::vector<int>{1, 9, 2, 3}));
    // Insert, despite its name, overwrites the element at the index, so the length stays three.
    EXPECT_EQ(Extentions::Insert(a, 9, 1), (std::vector<int>{1, 9, 3}));
    // Remove takes a value and RemoveAt an index. Read as an index, this 2 would have left 1 and
    // 2.
    EXPECT_EQ(Extentions::Remove(a, 2), (std::vector<int>{1, 3}));
    EXPECT_EQ(Extentions::RemoveAt(a, 0), (std::vector<int>{2, 3}));
    EXPECT_TRUE(Extentions::Clear(a).empty());
    EXPECT_TRUE(Extentions::Contains(a, 3));
    EXPECT_FALSE(Extentions::Contains(a, 7));
    EXPECT_EQ(a, (std::vector<int>{1, 2, 3}));
}

TEST(Extentions, VectorsDirectionsAndWaits) {
    // An empty optional keeps the component: x stays 3 while y goes from 4 to 5.
    const engine::Vec2 v = Extentions::With(engine::Vec2(3, 4), std::nullopt, 5.f);
    EXPECT_EQ(v, engine::Vec2(3, 5));
    engine::HeadlessHost host;
    auto& a = host.world().CreateObject("A");
    auto& b = host.world().CreateObject("B");
    // Both objects are at the origin. The direction has no length to divide by, and the helper
    // must give zero rather than NaN.
    EXPECT_EQ(Extentions::DirectionTo(a.transform(), b.transform()), engine::Vec3(0));
    b.transform().SetPosition({0, 0, 4});
    EXPECT_EQ(Extentions::DirectionTo(a.transform(), b.transform()), engine::Vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(Extentions::DistanceTo(a.transform(), b.transform()), 4);
    // Addresses are compared, not values: two calls with the same duration must return the very
    // same object.
    EXPECT_EQ(&Extentions::WaitFor(0.5f), &Extentions::WaitFor(0.5f))
        << "one shared wait per duration";
    EXPECT_FLOAT_EQ(Extentions::WaitFor(0.25f).seconds, 0.25f);
}

TEST(Extentions, WithOnAByteColourReplacesTheGivenChannels) {
    const engine::Color32 c{10, 20, 30, 40};
    // Zero is a real channel value and not a sign to keep the old one. The third row sets green to
    // 0 and alpha to 7 and leaves red and blue alone.
    const struct {
        std::optional<uint8_t> r, g, b, a;
        engine::Color32 out;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, {10, 20, 30, 40}},
        {255, std::nullopt, std::nullopt, std::nullopt, {255, 20, 30, 40}},
        {std::nullopt, 0, std::nullopt, 7, {10, 0, 30, 7}},
        {1, 2, 3, 4, {1, 2, 3, 4}},
    };
    for (const auto& k : cases) EXPECT_EQ(Extentions::With(c, k.r, k.g, k.b, k.a), k.out);
}

TEST(Extentions, OnNavMeshMovesAPointOntoTheMeshWithinOneUnit) {
    engine::HeadlessHost host;
    engine::World& w = host.world();
    EXPECT_EQ(Extentions::OnNavMesh(w, {1, 2, 3}), engine::Vec3(1, 2, 3)) << "no mesh at all";
    auto& nav = w.AddSubsystem(std::make_unique<engine::Navigation>());
    w.CreateObject("Floor").AddComponent<engine::NavSurface>(engine::Vec3(0),
                                                             engine::Vec3(10, 0, 10));
    // The mesh is built from the surfaces in the world, so the floor has to be there before this
    // call.
    ASSERT_TRUE(nav.Build(w)) << nav.lastError();
    // The point is 0.6 above the floor, inside the one-unit reach, so only its height should
    // change. The height gets a wider tolerance than x and z.
    const engine::Vec3 above = Extentions::OnNavMesh(w, {1, 0.6f, 2});
    EXPECT_NEAR(above.x, 1, 0.05f);
    EXPECT_NEAR(above.y, 0, 0.2f) << "down onto the floor";
    EXPECT_NEAR(above.z, 2, 0.05f);
    // Three units up is out of reach. The exact comparison shows that the point comes back
    // untouched instead of being moved part of the way.
    EXPECT_EQ(Extentions::OnNavMesh(w, {1, 3, 2}), engine::Vec3(1, 3, 2)) << "too far above";
    EXPECT_EQ(Extentions::OnNavMesh(w, {20, 0, 2}), engine::Vec3(20, 0, 2)) << "off the floor";
}

TEST(Extentions, RandomPointInBoundsDrawsXThenYThenZWithinTheBox) {
    // The arguments are centre and size, so the box runs from 8 to 12 in x, 0 to 2 in y and -8 to
    // -2 in z, the same ranges as drawn by hand below.
    const engine::Bounds box(engine::Vec3(10, 1, -5), engine::Vec3(4, 2, 6));
    engine::GameRandom().Seed(7);
    const engine::Vec3 first = Extentions::RandomPointInBounds(box);
    engine::GameRandom().Seed(7);
    engine::Random& r = engine::GameRandom();
    // Separate declarators are evaluated from left to right, which fixes the order of the draws.
    // As arguments of one call they could be drawn in any order.
    const float x = r.Range(8.f, 12.f), y = r.Range(0.f, 2.f), z = r.Range(-8.f, -2.f);
    EXPECT_EQ(first, engine::Vec3(x, y, z));
    engine::Vec3 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 2000; ++i) {
        const engine::Vec3 p = Extentions::RandomPointInBounds(box);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    for (int a = 0; a < 3; ++a) {
        EXPECT_GE(lo[a], box.min()[a]);
        EXPECT_LE(hi[a], box.max()[a]);
        // The widest axis is 6 units, so a draw lands within 0.1 of a given edge about once in 60.
        // Among 2000 draws a miss is next to impossible, and the fixed seed makes the outcome
        // repeatable.
        EXPECT_LT(lo[a], box.min()[a] + 0.1f) << "spread to the edge, axis " << a;
        EXPECT_GT(hi[a], box.max()[a] - 0.1f) << "spread to the edge, axis " << a;
    }
}

TEST(Extentions, SoundAndParticleShortcuts) {
    engine::HeadlessHost host;
    engine::World& w = host.world();
    // 44100 samples at 44100 per second last one second, so the clip is still playing when it is
    // asked to play again after half a second.
    const engine::AudioClip* clip = engine::Audio::Of(w).clips().Add(
        std::make_unique<engine::AudioClip>("Tone", 44100, std::vector<float>(44100, 0.1f)));
    auto& source = w.CreateObject("Speaker").AddComponent<engine::AudioSource>();
    source.SetClip(clip);
    Extentions::PlayIfNotPlaying(source);
    EXPECT_TRUE(source.isPlaying());
    host.StepSeconds(0.5f);
    Extentions::PlayIfNotPlaying(source);
    EXPECT_GT(source.time(), 0.4f) << "a playing source is not started over";

    // At 20 particles a second, each living exactly 2 s, about 20 are alive after the first second
    // and none has expired yet.
    auto effect = [&](const char* name) -> engine::ParticleSystem& {
        auto& p = w.CreateObject(name).AddComponent<engine::ParticleSystem>();
        p.loop = true;
        p.rateOverTime = 20;
        p.startLifetime = {2, 2};
        p.Play();
        return p;
    };
    engine::ParticleSystem& cleared = effect("Cleared");
    engine::ParticleSystem& fading = effect("Fading");
    host.StepSeconds(1.f);
    ASSERT_GT(fading.particleCount(), 0);
    Extentions::StopAndClear(cleared);
    Extentions::StopEmmision(fading);
    EXPECT_EQ(cleared.particleCount(), 0);
    EXPECT_FALSE(cleared.isPlaying());
    EXPECT_FALSE(fading.isEmitting());
    const int live = fading.particleCount();
    EXPECT_GT(live, 0) << "the live particles finish";
    // The oldest particles are now about 1.5 s old, still short of their 2 s. The count can
    // therefore change only if new ones are emitted.
    host.StepSeconds(0.5f);
    EXPECT_EQ(fading.particleCount(), live) << "and no new one comes";
}

TEST(Extentions, ClearAndDestroyOfAnArrayDestroysEveryObjectAndKeepsItsLength) {
    engine::HeadlessHost host;
    engine::World& w = host.world();
    std::array<engine::SceneObject*, 3> items{&w.CreateObject("A"), &w.CreateObject("B"),
                                              &w.CreateObject("C")};
    Extentions::ClearAndDestroy(items);
    // Destruction takes effect as a frame runs, so the objects are looked up only after one step.
    host.StepFrame();
    for (const char* name : {"A", "B", "C"}) EXPECT_EQ(w.Find(name), nullptr) << name;
    EXPECT_EQ(items.size(), 3u);
    // A vector can shrink, unlike the fixed array above, so here the list itself is expected to
    // end up empty.
    std::vector<engine::SceneObject*> list{&w.CreateObject("D"), &w.CreateObject("E")};
    Extentions::ClearAndDestroy(list);
    host.StepFrame();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(w.Find("D"), nullptr);
}

TEST(Helper, DigitCountAndShuffle) {
    // Zero counts as no digits at all, not one. The sign is not counted either, so -45 has two.
    EXPECT_EQ(Helper::DigitCount(0), 0);
    EXPECT_EQ(Helper::DigitCount(-45), 2);
    EXPECT_EQ(Helper::DigitCount(100000), 6);
    std::vector<int> empty, one{7};
    EXPECT_TRUE(RandomExtensions::Shuffle(empty).empty());
    EXPECT_EQ(RandomExtensions::Shuffle(one), std::vector<int>{7});
    std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
    RandomExtensions::Shuffle(many, 2);
    // Sorting a copy shows that no value was lost or doubled. Nothing is claimed about the order,
    // which may even be the original one.
    std::vector<int> sorted = many;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8})) << "a permutation";
}

}  // namespace
}  // namespace TAVRIN
