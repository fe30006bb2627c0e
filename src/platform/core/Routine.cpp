/*
 * Implements the coroutine side of routines: each wait records what it waits for in the shared
 * RoutineState, along with the leaf handle to resume, and then suspends. Awaiting a nested Routine
 * passes the parent's state down and makes the child the leaf; when the child ends, the final
 * awaiter makes the parent the leaf again and continues it.
 */
#include "platform/core/Routine.h"

#include "platform/core/Engine.h"
#include "platform/core/Guard.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

// A child awaited as a temporary lives in its parent's frame, so destroying the parent's frame
// destroys the child's too.
Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(RoutineHandle parent) {
    RoutineState* state = parent.promise().state;
    handle_.promise().state = state;
    handle_.promise().continuation = parent;
    if (state) state->leaf = handle_;
    return handle_;  // run the child now
}

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(RoutineHandle h) noexcept {
    RoutinePromise& p = h.promise();
    RoutineState* state = p.state;
    if (p.continuation && state && !state->stopped) {
        state->leaf = p.continuation;
        return p.continuation;
    }
    // Only the outermost routine has no continuation, so a finished child never marks the whole
    // routine done.
    if (state && !p.continuation) state->done = true;
    return std::noop_coroutine();
}

void RoutinePromise::unhandled_exception() {
    // An escaping exception ends the whole routine, nested parents included.
    detail::Guarded("routine", [] { throw; });
    if (state) state->stopped = true;
}

void WaitBase::Suspend(RoutineHandle h, RoutineWait wait) {
    RoutineState* state = h.promise().state;
    if (!state) return;
    state->leaf = h;
    state->wait = std::move(wait);
}

namespace {
TimeState& T() { return Engine::Instance().time(); }
}  // namespace

void NextFrame::await_suspend(RoutineHandle h) const {
    Suspend(h, {RoutineWait::Kind::NextFrame, 0.0, T().frameCount, {}, {}});
}

void WaitForSeconds::await_suspend(RoutineHandle h) const {
    // Inside a fixed step the deadline is set on the fixed clock: fixedTime 2.0 plus 0.5 seconds
    // gives 2.5.
    double now = T().inFixedTimeStep ? T().fixedTime : T().time;
    Suspend(h, {RoutineWait::Kind::ScaledSeconds, now + seconds, T().frameCount, {}, {}});
}

void WaitForSecondsRealtime::await_suspend(RoutineHandle h) const {
    Suspend(h, {RoutineWait::Kind::RealSeconds, T().unscaledTime + seconds, T().frameCount, {}, {}});
}

void WaitForFixedUpdate::await_suspend(RoutineHandle h) const {
    Suspend(h, {RoutineWait::Kind::FixedStep, 0.0, T().fixedStepCount, {}, {}});
}

void WaitUntil::await_suspend(RoutineHandle h) const {
    Suspend(h, {RoutineWait::Kind::Predicate, 0.0, T().frameCount, predicate, {}});
}

void WaitWhile::await_suspend(RoutineHandle h) const {
    // The lambda holds its own copy, so it does not depend on this awaiter.
    auto p = predicate;
    Suspend(h, {RoutineWait::Kind::Predicate, 0.0, T().frameCount, [p] { return !p(); }, {}});
}

void WaitForOperation::await_suspend(RoutineHandle h) const {
    WaitBase::Suspend(h, {RoutineWait::Kind::Async, 0.0, T().frameCount, {}, operation.state()});
}

}  // namespace engine
