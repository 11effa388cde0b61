/*
 * Turns a text of steps into a list and plays it back as joystick axes, one call per frame. Parse
 * gives back no script at all on the first bad line, so playback never meets a malformed step.
 * Drive decides whether the axes belong to the script or the devices, while Advance works through
 * the steps against the game clock and the player's position. The step index and the current
 * step's start time carry over from frame to frame.
 */
#include "app/input_script.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "player/player.h"

namespace app {

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& name,
                                              std::string& error) {
    InputScript script;
    script.name_ = name;
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines count too, so the number in a message is the line's place in the
    // text.
    for (int number = 1; std::getline(lines, line); ++number) {
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb)) continue;
        const std::string where = name + ":" + std::to_string(number) + ": ";
        Step step{};
        step.line = number;
        std::string extra;
        if (verb == "walk") {
            step.kind = Step::Kind::Walk;
            // The last read must fail: 'walk 1 2 3' leaves the word 3 and is refused, while 'walk
            // 1 2 # gate' passes because the comment was cut off before.
            if (!(words >> step.x >> step.z) || !std::isfinite(step.x) || !std::isfinite(step.z) ||
                (words >> extra)) {
                error =
                    where + "'walk' takes two numbers, the floor point X Z, as in: walk -12 4.5";
                return std::nullopt;
            }
        } else if (verb == "wait") {
            step.kind = Step::Kind::Wait;
            if (!(words >> step.seconds) || !std::isfinite(step.seconds) || step.seconds < 0 ||
                (words >> extra)) {
                error = where + "'wait' takes one number of seconds >= 0, as in: wait 1.5";
                return std::nullopt;
            }
        } else {
            error = where + "unknown step '" + verb + "'; a step is 'walk X Z' or 'wait S'";
            return std::nullopt;
        }
        script.steps_.push_back(step);
    }
    return script;
}

std::optional<InputScript> InputScript::Read(const std::string& file, std::string& error) {
    // Line ends arrive unchanged; a carriage return before the newline does no harm because Parse
    // splits words at whitespace.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "--input-script " + file + " cannot be read; check the path";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file, error);
}

void InputScript::Drive(engine::World& world) {
    auto* input = world.GetSubsystem<engine::Input>();
    if (!input) return;
    // Only a script without steps gets here unreleased, as the last step releases the axes below
    // in its own frame.
    if (finished()) {
        if (!released_) input->ClearInjected();
        released_ = true;
        return;
    }
    Advance(world);
    if (finished()) {
        input->ClearInjected();
        released_ = true;
    }
}

void InputScript::Advance(engine::World& world) {
    auto* input = world.GetSubsystem<engine::Input>();
    const Player* player = Player::Instance();
    if (!player) return;  // the loader, or a level still opening
    const double now = world.clock().time();
    // Each pass either returns or moves to the next step, so several steps can end in one frame:
    // 'wait 0' passes at once.
    for (;;) {
        if (finished()) return;
        const Step& step = steps_[next_];
        if (stepStarted_ < 0) stepStarted_ = now;
        const double elapsed = now - stepStarted_;
        float h = 0.f, v = 0.f;
        bool done = false;
        if (step.kind == Step::Kind::Wait) {
            done = elapsed + 1e-9 >= step.seconds;
        } else {
            const engine::Vec3 at = player->transform().position();
            const float dx = step.x - at.x, dz = step.z - at.z;
            const float distance = std::sqrt(dx * dx + dz * dz);
            // Tested before the time limit, so arrival wins over giving up, and the division by
            // distance below never sees zero.
            if (distance < kReach) {
                done = true;
            } else if (elapsed > kWalkLimitSeconds) {
                engine::LogWarning(
                    name_ + ":" + std::to_string(step.line) + ": the player did not reach (" +
                    std::to_string(step.x) + ", " + std::to_string(step.z) + ") in " +
                    std::to_string(int(kWalkLimitSeconds)) + " s; going on with the next step");
                done = true;
            } else {
                // Slower on the last steps, so the player does not overshoot.
                const float push = std::min(1.f, distance / 0.5f + 0.2f);
                // Dividing by the distance gives a unit direction; at 0.3 from the point push is
                // 0.3 / 0.5 + 0.2 = 0.8, and from 0.4 on it is 1.
                h = push * dx / distance;
                v = push * dz / distance;
            }
        }
        if (!done) {
            input->InjectAxis(engine::Input::kHorizontal, h);
            input->InjectAxis(engine::Input::kVertical, v);
            return;
        }
        // A finished step hands the same frame to the next one.
        ++next_;
        stepStarted_ = now;
        input->InjectAxis(engine::Input::kHorizontal, 0.f);
        input->InjectAxis(engine::Input::kVertical, 0.f);
    }
}

}  // namespace app
