#pragma once
// Value tweens and delayed calls, bound to an owner component: they end quietly when the owner
// is destroyed, and can be killed through their handle. They advance once per frame in the
// TweenModule (which the engine must have), on scaled time unless told to ignore the time scale.
#include <functional>
#include <memory>

namespace engine {

class Component;
struct TweenState;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad };

class Tween {
public:
    Tween() = default;  // an inert handle

    // Moves a value from its current reading to `end` over `duration` seconds. The setter first
    // runs on the next frame; at the duration it receives `end` exactly and the tween completes.
    static Tween To(Component& owner, std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration, bool ignoreTimeScale = false);
    // Runs `action` once after `seconds` (real time by default, as a pause must not hold it).
    static Tween DelayedCall(Component& owner, float seconds, std::function<void()> action, bool ignoreTimeScale = true);
    // Kills every tween and delayed call of `owner`.
    static void KillAll(const Component& owner, bool complete = false);

    // Stops it; with `complete`, first jumps to the end value (or runs the call) and its completion.
    void Kill(bool complete = false);
    bool IsActive() const;    // not yet completed or killed
    bool IsComplete() const;  // reached its end
    float elapsed() const;    // seconds it has run

    Tween& SetEase(Ease ease);
    Tween& OnComplete(std::function<void()> action);

    explicit operator bool() const { return static_cast<bool>(state_); }

private:
    explicit Tween(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}
    static Tween Register(std::shared_ptr<TweenState> state);
    std::shared_ptr<TweenState> state_;
};

// Shorthand for Tween::DelayedCall.
inline Tween DelayedCall(Component& owner, float seconds, std::function<void()> action, bool ignoreTimeScale = true) {
    return Tween::DelayedCall(owner, seconds, std::move(action), ignoreTimeScale);
}

}  // namespace engine
