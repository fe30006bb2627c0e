/*
 * Creates tweens and delayed calls as shared TweenState objects and advances them. To() and
 * DelayedCall() fill a state and Register() hands it to the module, whose frame pass calls Step().
 * Handles share that state, so Kill() only sets a flag, which the module acts on in its next pass.
 */
#include "platform/anim/Tween.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "platform/anim/TweenModule.h"
#include "platform/anim/TweenState.h"
#include "platform/core/Debug.h"

namespace engine {

namespace {

// Float deltas summed in double can fall a hair short of the duration.
constexpr double kTimeTolerance = 1e-6;

float Eased(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        // The halves meet at t = 0.5, where both give 0.5.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    }
    return t;
}

// Runs game code; a throw ends the tween with an error line rather than one per frame.
template <class Fn>
bool Call(TweenState& s, const char* what, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Debug::LogError(fmt::format("Exception in {}: {}", what, e.what()));
    } catch (...) {
        Debug::LogError(fmt::format("Exception in {}: unknown exception", what));
    }
    // Makes active() false, so no later Step() calls the failing function again.
    s.killed = true;
    return false;
}

}  // namespace

Tween Tween::Register(std::shared_ptr<TweenState> state) {
    TweenModule* module = TweenModule::Current();
    // The caller gets an inert handle, on which SetEase() and OnComplete() do nothing.
    if (!module) return {};
    module->Add(state);
    return Tween(std::move(state));
}

void TweenState::Step(double dt) {
    if (!active()) return;
    elapsed += std::max(dt, 0.0);
    // For a duration of 1, an elapsed time of 0.9999995 already counts as done.
    bool done = elapsed + kTimeTolerance >= duration;
    if (setter) {
        // A zero duration is done on its first step, so the division is not reached.
        float t = done || duration <= 0.0f ? 1.0f : static_cast<float>(elapsed / duration);
        float value = done ? to : from + (to - from) * Eased(ease, t);
        if (!Call(*this, "tween", [&] { setter(value); })) return;
    } else if (done && action) {
        if (!Call(*this, "delayed call", action)) return;
    }
    if (done) {
        // Set before the callback, so a Kill() made inside it finds the tween inactive and does
        // nothing.
        completed = true;
        if (onComplete) Call(*this, "tween completion", onComplete);
    }
}

void TweenState::Finish() {
    if (!active()) return;
    // Once elapsed has reached the duration, a step of 0 takes the ordinary completion path.
    elapsed = std::max(elapsed, static_cast<double>(duration));
    Step(0.0);
}

Tween Tween::To(Component& owner, std::function<float()> getter, std::function<void(float)> setter, float end,
                float duration, bool ignoreTimeScale) {
    auto state = std::make_shared<TweenState>();
    state->owner = &owner;
    state->getter = std::move(getter);
    state->setter = std::move(setter);
    if (!state->setter) state->setter = [](float) {};
    // The start value is read once, here; an exception from the getter reaches the caller, as
    // Call() does not wrap it.
    state->from = state->getter ? state->getter() : 0.0f;
    state->to = end;
    state->duration = std::max(duration, 0.0f);
    state->ignoreTimeScale = ignoreTimeScale;
    return Register(state);
}

Tween Tween::DelayedCall(Component& owner, float seconds, std::function<void()> action, bool ignoreTimeScale) {
    auto state = std::make_shared<TweenState>();
    state->owner = &owner;
    state->action = std::move(action);
    state->duration = std::max(seconds, 0.0f);
    state->ignoreTimeScale = ignoreTimeScale;
    return Register(state);
}

void Tween::KillAll(const Component& owner, bool complete) {
    if (TweenModule* module = TweenModule::Current()) module->KillAll(owner, complete);
}

void Tween::Kill(bool complete) {
    if (!state_ || !state_->active()) return;
    if (complete) state_->Finish();
    // After a completing kill both flags are set, so IsComplete() still gives true.
    state_->killed = true;
}

bool Tween::IsActive() const { return state_ && state_->active(); }
bool Tween::IsComplete() const { return state_ && state_->completed; }
float Tween::elapsed() const { return state_ ? static_cast<float>(state_->elapsed) : 0.0f; }

Tween& Tween::SetEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
    if (state_) state_->onComplete = std::move(action);
    return *this;
}

}  // namespace engine
