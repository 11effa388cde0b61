/*
 * Counts each turn into two histograms, one for the whole run and one for the current interval,
 * and derives rates and percentiles from them on request. TakeInterval empties only the interval
 * one.
 */
#include "platform/window/frame_stats.h"

#include <algorithm>
#include <cmath>

namespace engine {

void FrameStats::Histogram::Add(double workSeconds, bool wasDrawn) {
    ++turns;
    if (!wasDrawn) return;
    ++drawn;
    const double ms = std::max(workSeconds, 0.0) * 1000.0;
    // A 250 ms frame gives 2500 and is clamped to bin 1999, the last.
    const int bin = std::min(int(ms / kBinMs), kBins - 1);
    ++bins[size_t(bin)];
}

double FrameStats::Histogram::Percentile(double fraction) const {
    if (drawn == 0) return 0;
    // The smallest bin at or below which `fraction` of the frames lie; the
    // bin's middle stands for its frames.
    const auto wanted = int64_t(std::ceil(fraction * double(drawn)));
    // With 10 drawn frames, 0.95 wants ceil(9.5) = 10, so p95 is the slowest frame's bin.
    int64_t seen = 0;
    for (int i = 0; i < kBins; ++i) {
        seen += bins[size_t(i)];
        if (seen >= wanted) return (double(i) + 0.5) * kBinMs;
    }
    return (kBins - 0.5) * kBinMs;
}

void FrameStats::AddTurn(double workSeconds, bool drawn, double now) {
    if (!started_) {
        started_ = true;
        // Backdated by the first turn's work so that this time counts as elapsed.
        start_ = intervalStart_ = now - std::max(workSeconds, 0.0);
    }
    now_ = now;
    total_.Add(workSeconds, drawn);
    interval_.Add(workSeconds, drawn);
}

FrameStats::Summary FrameStats::Summarise(const Histogram& h, double seconds) {
    Summary s;
    s.turns = h.turns;
    s.drawn = h.drawn;
    s.seconds = seconds;
    s.fps = seconds > 0 ? double(h.turns) / seconds : 0;
    s.p50 = h.Percentile(0.50);
    s.p95 = h.Percentile(0.95);
    s.p99 = h.Percentile(0.99);
    return s;
}

std::optional<FrameStats::Summary> FrameStats::TakeInterval(double now, double interval) {
    if (!started_ || now - intervalStart_ < interval) return std::nullopt;
    Summary s = Summarise(interval_, now - intervalStart_);
    interval_ = {};
    // Restarts at now, so a late call lengthens this interval and not the next.
    intervalStart_ = now;
    return s;
}

}  // namespace engine
