/*
 * Turns records with declared fields into JSON text and back, comparing the text or the members.
 * ToJson writes fields in the order DeclareFields lists them. FromJson matches members by name and
 * keeps the current value of absent ones; on failure it returns false, leaves the record as it was
 * and logs one line. The record types range from a small struct, through a wrapper that nests
 * another record, to one holding many kinds of field.
 */
#include "platform/data/json_record.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// The defaults matter to the tests: they are the values written for an untouched record and the
// ones kept when a member is absent.
struct CounterData {
    int unlockMoney = 350;
    bool isLock = true;
    bool isEmployeeLock = true;
    static void DeclareFields(Fields<CounterData>& f) {
        f.Field("unlockMoney", &CounterData::unlockMoney)
            .Field("isLock", &CounterData::isLock)
            .Field("isEmployeeLock", &CounterData::isEmployeeLock);
    }
};

// The game's wrapper shape, {"Items": record}.
template <class R>
struct Items {
    R Items;
    // Inside the struct the plain name Items finds the data member, so the type is spelled
    // engine::Items.
    static void DeclareFields(Fields<engine::Items<R>>& f) { f.Field("Items", &Items::Items); }
};

enum class Mode { Walk, Drive };

struct Point {
    int x = 0;
    static void DeclareFields(Fields<Point>& f) { f.Field("x", &Point::x); }
};

// A field added here also needs a value and a comparison in the round trip test, otherwise only
// its default is exercised.
struct EveryKind {
    bool b = false;
    int i = 0;
    float f = 0;
    double d = 0;
    std::string s;
    Mode mode = Mode::Walk;
    Vec2 v2{0};
    Vec3 v3{0};
    Vec4 v4{0};
    Quat q{1, 0, 0, 0};
    Color c;
    std::vector<Point> points;
    std::array<int, 3> triple{};
    std::vector<std::vector<float>> grid;
    std::vector<Mode> modes;
    static void DeclareFields(Fields<EveryKind>& f) {
        f.Field("b", &EveryKind::b)
            .Field("i", &EveryKind::i)
            .Field("f", &EveryKind::f)
            .Field("d", &EveryKind::d)
            .Field("s", &EveryKind::s)
            .Enum("mode", &EveryKind::mode, {{"Walk", Mode::Walk}, {"Drive", Mode::Drive}})
            .Field("v2", &EveryKind::v2)
            .Field("v3", &EveryKind::v3)
            .Field("v4", &EveryKind::v4)
            .Field("q", &EveryKind::q)
            .Field("c", &EveryKind::c)
            .Field("points", &EveryKind::points)
            .Field("triple", &EveryKind::triple)
            .Field("grid", &EveryKind::grid)
            .Enum("modes", &EveryKind::modes, {{"Walk", Mode::Walk}, {"Drive", Mode::Drive}});
    }
};

// Swaps in a sink for its own lifetime and restores the previous one at the end of the scope, even
// if an assertion returns early.
class LogCapture {
public:
    LogCapture() {
        old_ = SetLogSink([this](LogLevel, std::string_view m) { lines.emplace_back(m); });
    }
    ~LogCapture() { SetLogSink(std::move(old_)); }
    std::vector<std::string> lines;

private:
    LogSink old_;
};

TEST(JsonRecord, WritesFieldsInDeclaredOrder) {
    EXPECT_EQ(ToJson(CounterData{}, false),
              R"({"unlockMoney":350,"isLock":true,"isEmployeeLock":true})");
    EXPECT_EQ(ToJson(Items<CounterData>{}, false),
              R"({"Items":{"unlockMoney":350,"isLock":true,"isEmployeeLock":true}})");
    // Without the second argument the text is indented by four spaces, with a space after each
    // colon.
    EXPECT_EQ(
        ToJson(CounterData{}),
        "{\n    \"unlockMoney\": 350,\n    \"isLock\": true,\n    \"isEmployeeLock\": true\n}");
}

TEST(JsonRecord, ReadsAroundWhitespaceAndUnknownMembers) {
    // Members come out of declared order, "extra" and "version" are unknown at two different
    // depths, and isEmployeeLock is missing; none of this makes the read fail.
    Items<CounterData> r;
    ASSERT_TRUE(
        FromJson(" {\n\t\"Items\" : { \"isLock\" : false ,\"extra\": [1, 2],\r\n"
                 "  \"unlockMoney\":120 } , \"version\": 3 } \n",
                 r));
    EXPECT_EQ(r.Items.unlockMoney, 120);
    EXPECT_FALSE(r.Items.isLock);
    EXPECT_TRUE(r.Items.isEmployeeLock);  // absent: kept
}

TEST(JsonRecord, EveryFieldKindRoundTrips) {
    EveryKind a;
    a.b = true;
    a.i = -42;
    a.f = 0.1f;
    // One third has no exact decimal form, so the exact comparison below holds only if enough
    // digits are written.
    a.d = 1.0 / 3.0;
    a.s = "quote \" and \\ and ünïcode";
    a.mode = Mode::Drive;
    a.v2 = {1.5f, -2};
    a.v3 = {3, 4, 5};
    a.v4 = {6, 7, 8, 9};
    a.q = glm::normalize(Quat(0.9f, 0.1f, 0.3f, -0.2f));
    a.c = {0.25f, 0.5f, 0.75f, 0.125f};
    a.points = {{1}, {2}, {3}};
    a.triple = {7, 8, 9};
    // The empty middle row checks that an empty inner array keeps its place: three rows must come
    // back, not two.
    a.grid = {{1.25f}, {}, {2, 3}};
    a.modes = {Mode::Drive, Mode::Walk};
    const std::string text = ToJson(a);
    EveryKind b;
    ASSERT_TRUE(FromJson(text, b));
    EXPECT_EQ(b.b, a.b);
    EXPECT_EQ(b.i, a.i);
    EXPECT_EQ(b.f, a.f);
    EXPECT_EQ(b.d, a.d);
    EXPECT_EQ(b.s, a.s);
    EXPECT_EQ(b.mode, a.mode);
    EXPECT_EQ(b.v2, a.v2);
    EXPECT_EQ(b.v3, a.v3);
    EXPECT_EQ(b.v4, a.v4);
    // The quaternion is compared within a tolerance, and only x and w; y and z are covered by the
    // text comparison at the end.
    EXPECT_NEAR(b.q.x, a.q.x, 1e-6f);
    EXPECT_NEAR(b.q.w, a.q.w, 1e-6f);
    EXPECT_EQ(b.c, a.c);
    ASSERT_EQ(b.points.size(), 3u);
    EXPECT_EQ(b.points[2].x, 3);
    EXPECT_EQ(b.triple, a.triple);
    EXPECT_EQ(b.grid, a.grid);
    EXPECT_EQ(b.modes, a.modes);
    // Widened to double, 0.1f would print as 0.10000000149011612, so the number must be formatted
    // as a float.
    EXPECT_THAT(text, HasSubstr("\"f\": 0.1,"));  // shortest form of the float
    EXPECT_EQ(ToJson(b), text);
}

TEST(JsonRecord, BadTextLeavesTheRecordUnchangedAndLogsOnce) {
    const char* bad[] = {
        R"({"unlockMoney": 1, "isLock": )",    // malformed
        R"({"unlockMoney": "many"})",          // wrong kind
        R"({"unlockMoney": 5, "isLock": 1})",  // wrong kind after a good field
        R"([1, 2])",                           // not an object
        "",
    };
    for (const char* text : bad) {
        // Created anew for each text, so the count of one line applies to that text alone.
        LogCapture log;
        CounterData r;
        // 9 is neither the default 350 nor a number in the texts, so both a reset and a partial
        // read would show. In the third text the valid 5 is read before isLock fails, and still
        // must not reach the record.
        r.unlockMoney = 9;
        EXPECT_FALSE(FromJson(text, r)) << text;
        EXPECT_EQ(r.unlockMoney, 9) << text;
        EXPECT_TRUE(r.isLock) << text;
        ASSERT_EQ(log.lines.size(), 1u) << text;
        EXPECT_THAT(log.lines[0], HasSubstr("CounterData"));
    }
}

}  // namespace
}  // namespace engine
