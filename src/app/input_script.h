#pragma once
// InputScript: the --input-script option. A text file of steps that steers
// the player through the joystick axes, so that a run (headless or in a
// window) can be repeated exactly: a developer's and a test's way to play
// without hands. One step per line, '#' starts a comment:
//
//     walk X Z      steer toward the floor point (X, Z) until the player
//                   stands within 0.25 of it (given up after 20 s)
//     wait S        stand still for S seconds of game time
//
// Steps start once a level scene's player exists, and the axes go back to
// the devices when the script ends. The host owns the script; Drive() runs
// before every frame and refers to the world only for that call.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app {

class InputScript {
public:
    struct Step {
        enum class Kind { Walk, Wait } kind;
        float x = 0, z = 0;  // walk
        float seconds = 0;   // wait
        int line = 0;
    };

    // The script in `text` (`name` for messages); nothing and `error` set
    // when a line is bad.
    static std::optional<InputScript> Parse(const std::string& text, const std::string& name,
                                            std::string& error);
    // The script in a file; errors as Parse, or when the file cannot be read.
    static std::optional<InputScript> Read(const std::string& file, std::string& error);

    // Sets the axes for the coming frame.
    void Drive(engine::World& world);
    bool finished() const { return next_ >= steps_.size(); }
    const std::vector<Step>& steps() const { return steps_; }

    static constexpr float kReach = 0.25f;
    static constexpr float kWalkLimitSeconds = 20.f;

private:
    void Advance(engine::World& world);

    std::string name_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    double stepStarted_ = -1;  // game time the current step began; < 0: not begun
    bool released_ = false;
};

}  // namespace app
