#pragma once
// EventSink: something that wants the window's raw SDL events (the overlay,
// the input axes). The WindowHost calls its sinks in registration order for
// each event and stops at the first that returns true (consumed): the overlay
// registers before input, so taps on buttons never move the joystick.
// The host does not own its sinks; a sink must unregister (or outlive the
// host's loop) before it is destroyed.

#include <SDL2/SDL_events.h>

namespace engine {

class EventSink {
public:
    virtual ~EventSink() = default;
    // True when the event was used up and later sinks must not see it.
    virtual bool OnEvent(const SDL_Event& event) = 0;
};

}  // namespace engine
