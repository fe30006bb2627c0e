#pragma once
// Timed routines as C++20 coroutines. A routine is a function returning `Routine` that
// uses co_await on one of the waits below, or on another Routine to run it nested.
#include <coroutine>
#include <functional>
#include <memory>

#include "platform/core/Object.h"

namespace engine {

class Component;

// Progress of something finished over several frames (a background scene load).
struct AsyncOperationState {
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
};

class AsyncOperation {
public:
    AsyncOperation() : state_(std::make_shared<AsyncOperationState>()) {}
    explicit AsyncOperation(std::shared_ptr<AsyncOperationState> s) : state_(std::move(s)) {}
    float progress() const { return state_->progress; }
    bool isDone() const { return state_->isDone; }
    bool allowSceneActivation() const { return state_->allowSceneActivation; }
    void SetAllowSceneActivation(bool allow) { state_->allowSceneActivation = allow; }
    const std::shared_ptr<AsyncOperationState>& state() const { return state_; }

private:
    std::shared_ptr<AsyncOperationState> state_;
};

struct RoutineWait {
    enum class Kind { None, NextFrame, ScaledSeconds, RealSeconds, FixedStep, Predicate, Async };
    Kind kind = Kind::None;
    double until = 0.0;        // clock value to reach, for the timed kinds
    long long stamp = 0;       // frame or fixed-step count when the wait began
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperationState> operation;
};

struct RoutinePromise;
using RoutineHandle = std::coroutine_handle<RoutinePromise>;

// What the scheduler keeps for one running routine and all routines nested in it.
struct RoutineState {
    RoutineHandle top;
    RoutineHandle leaf;  // the innermost routine, which the next resume continues
    RoutineWait wait;
    bool done = false;
    bool stopped = false;
    Component* owner = nullptr;
    ObjectHandle ownerHandle;  // watches the owner's lifetime
};

class Routine {
public:
    using promise_type = RoutinePromise;
    explicit Routine(RoutineHandle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Nested use: `co_await Child();` runs the child at once and resumes when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(RoutineHandle parent);
    void await_resume() const noexcept {}

    RoutineHandle Release() {
        RoutineHandle h = handle_;
        handle_ = {};
        return h;
    }

private:
    RoutineHandle handle_;
};

struct RoutinePromise {
    RoutineState* state = nullptr;
    RoutineHandle continuation;

    Routine get_return_object() { return Routine(RoutineHandle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(RoutineHandle h) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
};

// Handle to a started routine, for StopCoroutine.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const {
        auto s = state_.lock();
        return s && !s->done && !s->stopped;
    }
    std::shared_ptr<RoutineState> state() const { return state_.lock(); }

private:
    std::weak_ptr<RoutineState> state_;
};

// The waits. Each resumes on a later frame at the earliest, except an operation already done.
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
    static void Suspend(RoutineHandle h, RoutineWait wait);
};

struct NextFrame : WaitBase {
    void await_suspend(RoutineHandle h) const;
};

// Scaled game time: stalls while the time scale is 0.
struct WaitForSeconds : WaitBase {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(RoutineHandle h) const;
};

// Real time: runs on whatever the time scale.
struct WaitForSecondsRealtime : WaitBase {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    void await_suspend(RoutineHandle h) const;
};

struct WaitForFixedUpdate : WaitBase {
    void await_suspend(RoutineHandle h) const;
};

struct WaitUntil : WaitBase {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    void await_suspend(RoutineHandle h) const;
};

struct WaitWhile : WaitBase {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    void await_suspend(RoutineHandle h) const;
};

struct WaitForOperation {
    explicit WaitForOperation(AsyncOperation op) : operation(std::move(op)) {}
    AsyncOperation operation;
    bool await_ready() const noexcept { return operation.isDone(); }
    void await_suspend(RoutineHandle h) const;
    void await_resume() const noexcept {}
};

inline WaitForOperation operator co_await(AsyncOperation op) { return WaitForOperation(std::move(op)); }

}  // namespace engine
