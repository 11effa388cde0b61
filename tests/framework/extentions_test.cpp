#include <gtest/gtest.h>

#include "framework/extentions.h"
#include "framework/helper.h"
#include "framework/random_extensions.h"
#include "platform/core/headless_host.h"

namespace TAVRIN {
namespace {

TEST(Abbreviate, MoneyTextTable) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},          {999, "999"},          {9999, "9999"},         {10000, "10.00K"},
        {12345, "12.35K"}, {150000, "150.00K"},   {999999, "1000.00K"},   {1000000, "1.00M"},
        {2500000, "2.50M"}, {3e9, "3.00B"},       {1e12, "1.00T"},        {1e15, "1000.00T"},
        {-25, "-25"},
    };
    for (const auto& c : cases) EXPECT_EQ(Extentions::Abbreviate(c.value), c.text) << c.value;
}

TEST(Extentions, ArrayEditsReturnNewArrays) {
    const std::vector<int> a{1, 2, 3};
    EXPECT_EQ(Extentions::Add(a, 4), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Extentions::AddAt(a, 9, 1), (std::vector<int>{1, 9, 2, 3}));
    EXPECT_EQ(Extentions::Insert(a, 9, 1), (std::vector<int>{1, 9, 3}));
    EXPECT_EQ(Extentions::Remove(a, 2), (std::vector<int>{1, 3}));
    EXPECT_EQ(Extentions::RemoveAt(a, 0), (std::vector<int>{2, 3}));
    EXPECT_TRUE(Extentions::Clear(a).empty());
    EXPECT_TRUE(Extentions::Contains(a, 3));
    EXPECT_FALSE(Extentions::Contains(a, 7));
    EXPECT_EQ(a, (std::vector<int>{1, 2, 3}));
}

TEST(Extentions, VectorsDirectionsAndWaits) {
    const engine::Vec2 v = Extentions::With(engine::Vec2(3, 4), std::nullopt, 5.f);
    EXPECT_EQ(v, engine::Vec2(3, 5));
    engine::HeadlessHost host;
    auto& a = host.world().CreateObject("A");
    auto& b = host.world().CreateObject("B");
    EXPECT_EQ(Extentions::DirectionTo(a.transform(), b.transform()), engine::Vec3(0));
    b.transform().SetPosition({0, 0, 4});
    EXPECT_EQ(Extentions::DirectionTo(a.transform(), b.transform()), engine::Vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(Extentions::DistanceTo(a.transform(), b.transform()), 4);
    EXPECT_EQ(&Extentions::WaitFor(0.5f), &Extentions::WaitFor(0.5f)) << "one shared wait per duration";
    EXPECT_FLOAT_EQ(Extentions::WaitFor(0.25f).seconds, 0.25f);
}

TEST(Helper, DigitCountAndShuffle) {
    EXPECT_EQ(Helper::DigitCount(0), 0);
    EXPECT_EQ(Helper::DigitCount(-45), 2);
    EXPECT_EQ(Helper::DigitCount(100000), 6);
    std::vector<int> empty, one{7};
    EXPECT_TRUE(RandomExtensions::Shuffle(empty).empty());
    EXPECT_EQ(RandomExtensions::Shuffle(one), std::vector<int>{7});
    std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
    RandomExtensions::Shuffle(many, 2);
    std::vector<int> sorted = many;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8})) << "a permutation";
}

}  // namespace
}  // namespace TAVRIN
