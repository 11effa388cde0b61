#pragma once
// Timed routines: C++20 coroutines owned by a behaviour and resumed by the
// world's RoutineScheduler in the routine phase of each frame.
//
//   Routine Lounge::SeatLoop() {
//       for (;;) {
//           co_await WaitUntil([this] { return HasFreeSeat(); });
//           SeatNext();
//           co_await Seconds(0.5f);
//       }
//   }
//   StartRoutine(SeatLoop());
//
// Awaitables: Seconds (game time), RealSeconds (unscaled), NextFrame,
// NextPhysicsStep, WaitUntil / WaitWhile (checked once a frame), another
// Routine (runs nested, at once, and the caller resumes when it ends), and a
// tween (platform/core/tween.h). Seconds and RealSeconds are plain values: a
// `static const Seconds kHalf{0.5f};` awaited in a loop costs nothing extra.
// A routine must not be awaited outside a Routine coroutine. Game logic
// throws no exceptions; one escaping a routine ends the program.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Behaviour;
class RoutineScheduler;

enum class RoutineWait : uint8_t { None, GameTime, RealTime, Frame, PhysicsStep, Condition, Child };

class Routine {
public:
    struct promise_type {
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }

        RoutineScheduler* scheduler = nullptr;
        Behaviour* owner = nullptr;
        uint64_t id = 0;
        size_t slot = 0;  // index in the scheduler's list
        RoutineWait wait = RoutineWait::None;
        double wakeAt = 0;
        uint64_t frame = 0;
        std::function<bool()> condition;
        bool conditionMeans = true;  // resume when condition() == conditionMeans
        std::coroutine_handle<promise_type> parent, child;
        bool running = false;
        bool stopRequested = false;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : h_(std::exchange(other.h_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            h_ = std::exchange(other.h_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(h_); }
    // Hands the coroutine frame to the scheduler.
    Handle Release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it nested under the caller.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && noexcept { return {Release()}; }

private:
    explicit Routine(Handle h) : h_(h) {}
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Identifies a started routine; stays valid (and harmless) after it ends.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

namespace detail {
// Sets the awaiting routine's wait; all awaitables below funnel through it.
void SuspendOn(Routine::Handle h, RoutineWait wait, double amount);
}  // namespace detail

// Waits this many game seconds (scaled; stops while the time scale is 0).
struct Seconds {
    float seconds;
    explicit constexpr Seconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendOn(h, RoutineWait::GameTime, seconds);
    }
    void await_resume() const noexcept {}
};

// Waits this many real seconds, whatever the time scale.
struct RealSeconds {
    float seconds;
    explicit constexpr RealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendOn(h, RoutineWait::RealTime, seconds);
    }
    void await_resume() const noexcept {}
};

// Resumes in the routine phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, RoutineWait::Frame, 0); }
    void await_resume() const noexcept {}
};

// Resumes right after the next physics step.
struct NextPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendOn(h, RoutineWait::PhysicsStep, 0);
    }
    void await_resume() const noexcept {}
};

// Resumes in the first routine phase where `condition()` is true; when it is
// already true the routine goes straight on without waiting.
struct WaitUntil {
    std::function<bool()> condition;
    bool resumeWhen = true;
    explicit WaitUntil(std::function<bool()> c, bool when = true)
        : condition(std::move(c)), resumeWhen(when) {}
    bool await_ready() const { return condition() == resumeWhen; }
    void await_suspend(Routine::Handle h) {
        h.promise().condition = std::move(condition);
        h.promise().conditionMeans = resumeWhen;
        detail::SuspendOn(h, RoutineWait::Condition, 0);
    }
    void await_resume() const noexcept {}
};

// Resumes in the first routine phase where `condition()` is false.
struct WaitWhile : WaitUntil {
    explicit WaitWhile(std::function<bool()> c) : WaitUntil(std::move(c), false) {}
};

}  // namespace engine
