/*
 * Drives coroutines by recording in each promise what it waits for and resuming it once that wait
 * is over. Start and StartNested register a routine and run it at once to its first wait; RunFrame
 * and RunPhysicsStep then walk entries_ and resume those that are ready. A routine that finishes
 * is destroyed in AfterResume, which also resumes the caller waiting on it. Destroy empties a slot
 * instead of erasing it, so indices hold during a pass, and Compact closes the gaps when no pass
 * is running.
 */
#include "platform/core/routine_scheduler.h"

#include "platform/core/clock.h"

namespace engine {

namespace detail {
void SuspendOn(Routine::Handle h, RoutineWait wait, double amount) {
    h.promise().scheduler->SetWait(h, wait, amount);
}
}  // namespace detail

bool Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    return parent.promise().scheduler->StartNested(parent, child);
}

namespace {
// Waits end on the frame whose time reaches the wake time; the tolerance
// keeps 0.5 s at 1/60 s frames from slipping a frame to rounding.
constexpr double kTimeEps = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

Routine::Handle RoutineScheduler::Register(Behaviour* owner, Routine::Handle h) {
    auto& p = h.promise();
    p.scheduler = this;
    p.owner = owner;
    // Ids count up from 1 and are not reused, so the handle of an ended routine finds nothing in
    // byId_ and 0 can stand for no routine.
    p.id = nextId_++;
    p.slot = entries_.size();
    entries_.push_back(h);
    byId_.emplace(p.id, h);
    ++perOwner_[owner];
    return h;
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    Register(owner, h);
    // The id is copied before Resume, because a routine that ends without waiting has its frame
    // destroyed in there.
    const RoutineHandle handle{h.promise().id};
    Resume(h);
    return handle;
}

void RoutineScheduler::SetWait(Routine::Handle h, RoutineWait wait, double amount) {
    auto& p = h.promise();
    p.wait = wait;
    switch (wait) {
        // At time 2.0 a wait of 0.5 sets wakeAt to 2.5, which Ready accepts from 2.499999 on.
        case RoutineWait::GameTime: p.wakeAt = clock_.time() + amount; break;
        case RoutineWait::RealTime: p.wakeAt = clock_.realtime() + amount; break;
        case RoutineWait::Frame: p.frame = clock_.frameCount(); break;
        default: break;
    }
}

bool RoutineScheduler::Ready(const Routine::promise_type& p) const {
    switch (p.wait) {
        case RoutineWait::None: return true;
        case RoutineWait::GameTime: return clock_.time() + kTimeEps >= p.wakeAt;
        case RoutineWait::RealTime: return clock_.realtime() + kTimeEps >= p.wakeAt;
        // The strict comparison keeps a routine that asks for the next frame from being ready
        // again within the current one.
        case RoutineWait::Frame: return clock_.frameCount() > p.frame;
        case RoutineWait::Condition: return p.condition() == p.conditionMeans;
        // Neither wait ends by polling: RunPhysicsStep tests for physics waits itself, and a child
        // wait is cleared when Destroy unlinks the child.
        case RoutineWait::PhysicsStep:
        case RoutineWait::Child: return false;
    }
    return false;
}

void RoutineScheduler::Resume(Routine::Handle h) {
    auto& p = h.promise();
    // Cleared before the body runs, because its next co_await writes the new wait and condition
    // into these same fields.
    p.wait = RoutineWait::None;
    p.condition = nullptr;
    p.running = true;
    h.resume();
    // The promise is still valid here: a finished body stays suspended at its end, and a stop
    // during the run only sets a flag.
    p.running = false;
    AfterResume(h);
}

void RoutineScheduler::AfterResume(Routine::Handle h) {
    auto& p = h.promise();
    if (p.stopRequested) {
        Destroy(h);
        return;
    }
    if (!h.done()) return;
    // Copied out first, as Destroy clears the link and frees the promise.
    const Routine::Handle parent = p.parent;
    Destroy(h);
    // A finished nested routine hands control straight back to its caller,
    // unless the caller is the one that just started it (still running).
    if (parent && !parent.promise().running && !parent.promise().stopRequested) Resume(parent);
}

bool RoutineScheduler::StartNested(Routine::Handle parent, Routine::Handle child) {
    auto& pp = parent.promise();
    if (pp.stopRequested) {
        // This child was never registered, so it is destroyed directly. Returning true suspends
        // the caller, and AfterResume then destroys it.
        child.destroy();
        return true;
    }
    Register(pp.owner, child);
    child.promise().parent = parent;
    pp.child = child;
    pp.wait = RoutineWait::Child;
    Resume(child);
    if (pp.stopRequested) return true;
    // Destroy clears this link when the nested routine ends, so an empty one means there is
    // nothing left to wait for.
    if (!pp.child) {
        pp.wait = RoutineWait::None;
        return false;  // the nested routine ended without waiting
    }
    return true;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    auto it = byId_.find(handle.id);
    if (it != byId_.end()) StopHandle(it->second);
}

void RoutineScheduler::StopHandle(Routine::Handle h) {
    auto& p = h.promise();
    if (p.running) {
        p.stopRequested = true;
        // A caller still counts as running while StartNested gives its child the first run, so the
        // stop has to be passed down.
        if (p.child) StopHandle(p.child);
        return;
    }
    Destroy(h);
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    auto it = perOwner_.find(owner);
    if (it == perOwner_.end() || it->second == 0) return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Routine::Handle h = entries_[i];
        // Stopping one routine can also empty the slots of its nested routines, hence the null
        // test on each entry.
        if (h && h.promise().owner == owner && !h.promise().stopRequested) StopHandle(h);
    }
}

void RoutineScheduler::StopEverything() {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]) StopHandle(entries_[i]);
    // During a pass this is left to ResumeWhere, whose index would otherwise skip entries that
    // moved down.
    if (depth_ == 0) Compact();
}

void RoutineScheduler::Destroy(Routine::Handle h) {
    auto& p = h.promise();
    if (p.child) {
        Routine::Handle child = p.child;
        // Both links are cut before the child is stopped, so its own Destroy does not reach back
        // into this promise.
        p.child = {};
        child.promise().parent = {};
        StopHandle(child);
    }
    if (p.parent) {
        auto& pp = p.parent.promise();
        if (pp.child == h) {
            pp.child = {};
            pp.wait = RoutineWait::None;  // the caller carries on
        }
        p.parent = {};
    }
    byId_.erase(p.id);
    auto owner = perOwner_.find(p.owner);
    if (owner != perOwner_.end() && --owner->second <= 0) perOwner_.erase(owner);
    entries_[p.slot] = {};
    holes_ = true;
    // Must come last, since p lives inside the frame being freed.
    h.destroy();
}

template <class Pred>
void RoutineScheduler::ResumeWhere(Pred&& ready) {
    ++depth_;
    // Routines started during the pass wait for the next one.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        const Routine::Handle h = entries_[i];
        if (!h) continue;
        auto& p = h.promise();
        if (!p.running && !p.stopRequested && ready(p)) Resume(h);
    }
    --depth_;
    if (depth_ == 0 && holes_) Compact();
}

void RoutineScheduler::RunFrame() {
    ResumeWhere([this](const Routine::promise_type& p) { return Ready(p); });
}

void RoutineScheduler::RunPhysicsStep() {
    ResumeWhere([](const Routine::promise_type& p) { return p.wait == RoutineWait::PhysicsStep; });
}

void RoutineScheduler::Compact() {
    size_t out = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i]) continue;
        // Destroy finds its entry through slot, so it must follow the move: in [A, empty, B], B
        // goes from slot 2 to 1.
        entries_[i].promise().slot = out;
        entries_[out++] = entries_[i];
    }
    entries_.resize(out);
    holes_ = false;
}

}  // namespace engine
