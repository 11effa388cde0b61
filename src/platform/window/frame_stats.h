#pragma once
// FrameStats: the frame-time counter of a windowed run. The run loop adds
// every turn: whether it drew a new picture and how long its work took
// (events, the world's frame, drawing and the swap; not the sleep that waits
// for the display). It answers the frame rate (turns per second of wall time:
// how often the screen is brought up to date, whether a turn had to draw or
// could keep an unchanged picture) and percentiles of the drawn frames' work
// time, for the whole run and for intervals of a few seconds.
//
// Memory stays fixed however long the run: times go into histograms of
// 0.1 ms bins, so percentiles are exact to a bin (longer frames share the
// last bin).

#include <array>
#include <cstdint>
#include <optional>

namespace engine {

class FrameStats {
public:
    static constexpr double kBinMs = 0.1;
    static constexpr int kBins = 2000;  // up to 200 ms

    struct Summary {
        int64_t turns = 0;  // frames run, drawn or not
        int64_t drawn = 0;  // frames drawn
        double seconds = 0;
        double fps = 0;  // turns per second
        // Work time of drawn frames, milliseconds; 0 without drawn frames.
        double p50 = 0, p95 = 0, p99 = 0;
    };

    // `now` is seconds on a steady clock at the end of the turn.
    void AddTurn(double workSeconds, bool drawn, double now);

    Summary Total() const { return Summarise(total_, now_ - start_); }
    // The summary since the previous one, once `interval` seconds have gone
    // by (counting from the first turn); empty before.
    std::optional<Summary> TakeInterval(double now, double interval);

private:
    struct Histogram {
        std::array<uint32_t, kBins> bins{};
        int64_t turns = 0, drawn = 0;
        void Add(double workSeconds, bool wasDrawn);
        double Percentile(double fraction) const;
    };
    static Summary Summarise(const Histogram& h, double seconds);

    Histogram total_, interval_;
    double start_ = 0, now_ = 0, intervalStart_ = 0;
    bool started_ = false;
};

}  // namespace engine
