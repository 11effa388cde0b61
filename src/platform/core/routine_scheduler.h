#pragma once
// Runs the world's routines. Owned by the World; behaviours reach it through
// StartRoutine/StopRoutine. A routine is resumed in the routine phase once its
// wait is over (physics-step waits right after a physics step). Stopping a
// routine destroys its coroutine frame (deferred until it suspends when it
// stops itself) together with any nested routine it is waiting on; a caller
// waiting on a stopped nested routine carries on in the next routine phase.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/routine.h"

namespace engine {

class Clock;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Behaviour* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Behaviour* owner);
    void StopEverything();
    bool IsRunning(RoutineHandle handle) const { return byId_.count(handle.id) != 0; }
    // Routines alive (nested ones included).
    int count() const { return static_cast<int>(byId_.size()); }
    const Clock& clock() const { return clock_; }

    void RunFrame();
    void RunPhysicsStep();

    // Used by the awaitables.
    bool StartNested(Routine::Handle parent, Routine::Handle child);
    void SetWait(Routine::Handle h, RoutineWait wait, double amount);

private:
    Routine::Handle Register(Behaviour* owner, Routine::Handle h);
    void Resume(Routine::Handle h);
    void AfterResume(Routine::Handle h);
    void StopHandle(Routine::Handle h);
    void Destroy(Routine::Handle h);
    bool Ready(const Routine::promise_type& p) const;
    void Compact();
    template <class Pred>
    void ResumeWhere(Pred&& ready);

    const Clock& clock_;
    std::vector<Routine::Handle> entries_;
    std::unordered_map<uint64_t, Routine::Handle> byId_;
    std::unordered_map<const Behaviour*, int> perOwner_;
    uint64_t nextId_ = 1;
    int depth_ = 0;  // > 0 while a pass walks entries_
    bool holes_ = false;
};

}  // namespace engine
