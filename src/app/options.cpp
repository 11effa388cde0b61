/*
 * Turns the argument list into an Options value or one error message. ParseOptions walks the
 * arguments once, reading numbers through the two helpers, and tests combinations of options only
 * afterwards, so their order on the command line does not matter. The first problem found is the
 * one reported, and fields filled before it keep their values, so a caller must look at the error
 * before it uses the options. UsageText states the same ranges and defaults in words and has to
 * change with the checks.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>

namespace app {
namespace {

// The whole text must be the number: '12x' stops at the x and fails the end test. from_chars also
// refuses an empty text, a leading space or plus sign, and a value too large for 64 bits.
bool ParseInt(const std::string& s, int64_t& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// from_chars reads 'inf' and 'nan' as numbers, so the finite test is what keeps them out;
// otherwise '--seconds inf' would pass as a number > 0.
bool ParseDouble(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

}  // namespace

std::string UsageText() {
    return "usage: airport [options]\n"
           "  --headless         run without a window (fixed 1/60 s frames)\n"
           "  --autopilot        a bot plays, through the joystick and taps a player has\n"
           "  --seed N           seed of all game randomness (default 1)\n"
           "  --data-dir DIR     where saves and logs go (default: the user's data folder)\n"
           "  --level N          start level N (0..3) on a fresh save (refused over a save)\n"
           "  --frames N         stop after N frames\n"
           "  --seconds S        stop after S seconds of real (headless: simulated) time\n"
           "  --until GOAL       level-complete: stop when the level-complete panel shows;\n"
           "                     all-levels: play on until every level is done and level 0\n"
           "                     is back (the goal; --frames/--seconds bound the run)\n"
           "  --screenshot FILE  write a PNG of the last frame (window only)\n"
           "  --input-script FILE  steer the player by a script of steps ('walk X Z',\n"
           "                     'wait S') instead of the devices, for repeatable runs\n"
           "  --report           print a JSON summary on standard output at exit\n"
           "  --verbose          print diagnostic lines\n"
           "  --help             this text\n"
           "exit status: 0 goal reached, 1 not reached, 2 bad usage or bad data (also:\n"
           "  the data folder is in use by another copy, the screenshot was not written)\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    // Takes the following argument whatever it looks like and moves i onto it, so the loop's own
    // step goes on to the next option. With '--seed --report' the value is '--report', which the
    // number check then refuses.
    auto need = [&](size_t& i, const std::string& flag, std::string& value) {
        if (i + 1 >= args.size()) {
            r.error = flag + " needs a value";
            return false;
        }
        value = args[++i];
        return true;
    };
    // A repeated option overwrites the earlier value: '--frames 10 --frames 20' leaves 20.
    for (size_t i = 0; i < args.size() && r.error.empty(); ++i) {
        const std::string& a = args[i];
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--report") {
            o.report = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--seed") {
            int64_t n;
            // The error is already set when need returns false, so leaving the loop is enough.
            if (!need(i, a, v)) break;
            // n may be unset when ParseInt fails, so the range test must stand after the ||.
            if (!ParseInt(v, n) || n < 0)
                r.error = "--seed takes a whole number >= 0, not '" + v + "'";
            else
                o.seed = static_cast<uint64_t>(n);
        } else if (a == "--data-dir") {
            if (!need(i, a, v)) break;
            if (v.empty())
                r.error = "--data-dir needs a folder path";
            else
                o.dataDir = v;
        } else if (a == "--screenshot") {
            if (!need(i, a, v)) break;
            if (v.empty())
                r.error = "--screenshot needs a file path";
            else
                o.screenshot = v;
        } else if (a == "--input-script") {
            if (!need(i, a, v)) break;
            if (v.empty())
                r.error = "--input-script needs a file path";
            else
                o.inputScript = v;
        } else if (a == "--frames") {
            int64_t n;
            if (!need(i, a, v)) break;
            if (!ParseInt(v, n) || n <= 0)
                r.error = "--frames takes a whole number > 0, not '" + v + "'";
            else
                o.frames = n;
        } else if (a == "--seconds") {
            double s;
            if (!need(i, a, v)) break;
            if (!ParseDouble(v, s) || s <= 0)
                r.error = "--seconds takes a number > 0, not '" + v + "'";
            else
                o.seconds = s;
        } else if (a == "--level") {
            int64_t n;
            if (!need(i, a, v)) break;
            if (!ParseInt(v, n) || n < 0 || n > 3)
                r.error = "--level takes 0, 1, 2 or 3, not '" + v + "'";
            else
                o.level = static_cast<int>(n);
        } else if (a == "--until") {
            if (!need(i, a, v)) break;
            if (v == "level-complete")
                o.until = Until::LevelComplete;
            else if (v == "all-levels")
                o.until = Until::AllLevels;
            else
                r.error = "--until takes level-complete or all-levels, not '" + v + "'";
        } else {
            r.error = "unknown option '" + a + "'";
        }
    }
    // Tests whether a limit was given at all, not its value. '--until' alone does not do, because
    // its goal may never come; '--help' is let through since main then prints the text and starts
    // no run.
    if (r.error.empty() && o.headless && !o.frames && !o.seconds && !o.help)
        r.error = "--headless needs --frames N or --seconds S so that the run can end";
    if (r.error.empty() && o.headless && !o.screenshot.empty())
        r.error = "--screenshot needs a window; drop --headless to take one";
    if (r.error.empty() && o.autopilot && !o.inputScript.empty())
        r.error = "--autopilot and --input-script both steer the player; choose one";
    return r;
}

}  // namespace app
