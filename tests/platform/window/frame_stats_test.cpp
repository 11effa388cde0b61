/*
 * Feeds made-up turns with chosen clock times to the statistics and checks the percentiles, counts
 * and rates that come out. No real time passes, so the results are repeatable. Work times are
 * given in seconds but percentiles are read in milliseconds. Expected percentiles end in .05 or
 * .95 because times are sorted into bins 0.1 ms wide and the middle of a bin is reported.
 */
#include "platform/window/frame_stats.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

struct Turn {
    double workMs;
    bool drawn;
};

// Turns 1/60 s apart from t = 100 s; returns the stats.
FrameStats Counted(const std::vector<Turn>& turns) {
    FrameStats s;
    double now = 100.0;
    for (const Turn& t : turns) {
        now += 1.0 / 60.0;
        s.AddTurn(t.workMs / 1000.0, t.drawn, now);
    }
    return s;
}

TEST(FrameStats, PercentilesCountDrawnFramesOnly) {
    struct Case {
        const char* what;
        std::vector<Turn> turns;
        double p50, p95, p99;
        int64_t drawn;
    };
    std::vector<Turn> hundred;
    for (int i = 1; i <= 100; ++i) hundred.push_back({double(i), true});  // 1..100 ms
    std::vector<Turn> withIdle = hundred;
    for (int i = 0; i < 100; ++i) withIdle.push_back({0.2, false});
    // In the hundred frames, the 50th is 50 ms long; it falls in the bin from 50.0 to 50.1 and
    // reads 50.05. A 500 ms frame goes into the last bin and reads 199.95. With nothing drawn, the
    // percentiles are 0.
    const Case cases[] = {
        {"nothing drawn", {{0.3, false}, {0.3, false}}, 0, 0, 0, 0},
        {"one frame", {{4.0, true}}, 4.05, 4.05, 4.05, 1},
        {"1 to 100 ms", hundred, 50.05, 95.05, 99.05, 100},
        {"idle turns do not dilute", withIdle, 50.05, 95.05, 99.05, 100},
        {"longer than the last bin", {{500.0, true}}, 199.95, 199.95, 199.95, 1},
    };
    for (const Case& c : cases) {
        const FrameStats::Summary s = Counted(c.turns).Total();
        EXPECT_EQ(s.drawn, c.drawn) << c.what;
        EXPECT_EQ(s.turns, int64_t(c.turns.size())) << c.what;
        EXPECT_NEAR(s.p50, c.p50, 1e-6) << c.what;
        EXPECT_NEAR(s.p95, c.p95, 1e-6) << c.what;
        EXPECT_NEAR(s.p99, c.p99, 1e-6) << c.what;
    }
}

TEST(FrameStats, RateIsTurnsPerSecondAndIntervalsStartAfresh) {
    FrameStats s;
    double now = 10.0;
    // Three seconds of 60 turns a second, one in four drawn.
    for (int i = 0; i < 180; ++i) {
        now += 1.0 / 60.0;
        s.AddTurn(0.008, i % 4 == 0, now);
        if (i == 59) {
            // Only about one second has passed. The refused call must leave the interval running,
            // since the one taken later still counts all 180 turns.
            EXPECT_FALSE(s.TakeInterval(now, 2.0).has_value()) << "not two seconds yet";
        }
    }
    EXPECT_NEAR(s.Total().fps, 60.0, 0.5);
    // i % 4 == 0 holds for 0, 4, ... 176, which is 45 of the 180 turns.
    EXPECT_EQ(s.Total().drawn, 45);
    auto first = s.TakeInterval(now, 2.0);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->turns, 180);
    EXPECT_NEAR(first->p50, 8.05, 1e-6);
    // The next interval holds only what came after.
    for (int i = 0; i < 120; ++i) {
        now += 1.0 / 30.0;
        s.AddTurn(0.030, true, now);
    }
    // 120 turns at 1/30 s make four seconds, enough for another interval. A median of 30.05 rather
    // than 8.05 shows that the earlier frames were left out.
    auto second = s.TakeInterval(now, 2.0);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->turns, 120);
    EXPECT_NEAR(second->fps, 30.0, 0.5);
    EXPECT_NEAR(second->p50, 30.05, 1e-6);
    EXPECT_EQ(s.Total().turns, 300) << "the run's totals keep everything";
}

}  // namespace
}  // namespace engine
