/*
 * Runs an animation state machine: it keeps its own parameter values, moves normalized time
 * forward, fires clip events and changes state, at once or by a timed fade. Update feeds Step,
 * which advances the playing states first and looks for a transition afterwards, so conditions see
 * the new time. During a fade current_ is the outgoing state and next_ the incoming one, until the
 * weight reaches 1 and next_ becomes current_. Without a controller, state lookups find nothing
 * and Step does nothing.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"

namespace engine {

namespace {
float FadeWeight(double elapsed, double duration) {
    // A zero duration counts as a finished fade and avoids the division; 0.1 s into a 0.4 s fade
    // gives 0.25.
    return duration > 0.0 ? static_cast<float>(std::clamp(elapsed / duration, 0.0, 1.0)) : 1.0f;
}

const std::string& NoName() {
    static const std::string none;
    return none;
}
}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    parameters_.clear();
    fading_ = false;
    // The old state indexes refer to the previous controller, so both are dropped before the new
    // default state is entered.
    current_ = {};
    next_ = {};
    if (!controller_) return;
    for (const auto& p : controller_->parameters) parameters_.push_back({p.name, p.type, p.defaultValue});
    Enter(controller_->DefaultStateIndex(), 0.0);
}

// --- parameters ---

Animator::Parameter* Animator::Find(std::string_view name, bool warn) {
    for (auto& p : parameters_) {
        if (p.name == name) return &p;
    }
    // emplace tells whether the name is new, so a missing parameter set every frame is logged
    // once.
    if (warn && warned_.emplace(name).second) {
        Debug::LogWarning(fmt::format("Parameter '{}' does not exist.", name));
    }
    return nullptr;
}

const Animator::Parameter* Animator::Find(std::string_view name) const {
    for (const auto& p : parameters_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

// Every parameter type is kept as a float: true is 1, false is 0, and integers are exact up to
// 16777216 in size.
void Animator::SetFloat(std::string_view name, float value) {
    if (Parameter* p = Find(name, true)) p->value = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Parameter* p = Find(name, true)) p->value = static_cast<float>(value);
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* p = Find(name, true)) p->value = value ? 1.0f : 0.0f;
}
void Animator::SetTrigger(std::string_view name) { SetBool(name, true); }
void Animator::ResetTrigger(std::string_view name) { SetBool(name, false); }

float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = Find(name);
    return p ? p->value : 0.0f;
}
int Animator::GetInteger(std::string_view name) const { return static_cast<int>(std::lround(GetFloat(name))); }
bool Animator::GetBool(std::string_view name) const { return GetFloat(name) != 0.0f; }
bool Animator::HasParameter(std::string_view name) const { return Find(name) != nullptr; }

// --- states ---

const AnimatorState* Animator::StateAt(int index) const {
    if (!controller_ || index < 0 || index >= static_cast<int>(controller_->states.size())) return nullptr;
    return &controller_->states[static_cast<std::size_t>(index)];
}

// Finds the one or two adjacent motions around the blend parameter's value; thresholds must be in
// ascending order. With thresholds 0, 2 and 6 and a value of 3, first is 1, a is 0.75 and b is
// 0.25.
Animator::BlendWeights Animator::MotionWeights(const AnimatorState& state) const {
    const auto& motions = state.blend;
    BlendWeights w;
    w.count = w.first = motions.size();
    if (motions.empty()) return w;
    float v = GetFloat(state.blendParameter);
    if (v <= motions.front().threshold) {
        w.first = 0;
        w.a = 1.0f;
    } else if (v >= motions.back().threshold) {
        w.first = motions.size() - 1;
        w.a = 1.0f;
    } else {
        for (std::size_t i = 0; i + 1 < motions.size(); ++i) {
            float lo = motions[i].threshold, hi = motions[i + 1].threshold;
            if (v >= lo && v <= hi) {
                float t = hi > lo ? (v - lo) / (hi - lo) : 0.0f;
                w.first = i;
                w.a = 1.0f - t;
                w.b = t;
                break;
            }
        }
    }
    return w;
}

// A blend's length is the weighted mean of its clips: 0.75 of a 1 s clip and 0.25 of a 2 s clip
// give 1.25 s. It therefore shifts with the blend parameter while the state plays.
float Animator::StateLength(const AnimatorState& state) const {
    if (state.blend.empty()) return state.clip.length;
    const BlendWeights w = MotionWeights(state);
    float length = 0.0f;
    for (std::size_t i = 0; i < w.size(); ++i) length += w[i] * state.blend[i].clip.length;
    return length;
}

// Calls fn for the clips that have weight, in blend order; fn returns true to stop, which
// currentClipName uses to take just the first. A motion at 0.75 in a state at 0.5 is passed 0.375.
template <class Fn>
void Animator::VisitClips(const Playing& p, float stateWeight, Fn&& fn) const {
    const AnimatorState* s = StateAt(p.state);
    if (!s || stateWeight <= 0.0f) return;
    if (s->blend.empty()) {
        fn(s->clip, stateWeight);
        return;
    }
    const BlendWeights w = MotionWeights(*s);
    for (std::size_t i = 0; i < w.size(); ++i) {
        if (w[i] > 0.0f && fn(s->blend[i].clip, w[i] * stateWeight)) return;
    }
}

std::vector<AnimatorClipInfo> Animator::ClipInfo(const Playing& p, float stateWeight) const {
    std::vector<AnimatorClipInfo> out;
    VisitClips(p, stateWeight, [&out](const AnimationClip& clip, float weight) {
        out.push_back({clip.name, weight});
        return false;
    });
    return out;
}

AnimatorStateInfo Animator::StateInfo(const Playing& p) const {
    const AnimatorState* s = StateAt(p.state);
    if (!s) return {};
    bool loop = s->blend.empty() ? s->clip.loop : s->blend.front().clip.loop;
    // The time is not wrapped: 2.5 means halfway through the third cycle.
    return {s->name, static_cast<float>(p.normalizedTime), StateLength(*s), loop};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const { return StateInfo(current_); }
AnimatorStateInfo Animator::GetNextAnimatorStateInfo() const { return fading_ ? StateInfo(next_) : AnimatorStateInfo{}; }

float Animator::CurrentStateWeight() const { return fading_ ? 1.0f - FadeWeight(fadeElapsed_, fadeDuration_) : 1.0f; }

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo() const {
    return ClipInfo(current_, CurrentStateWeight());
}

std::vector<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo() const {
    return fading_ ? ClipInfo(next_, FadeWeight(fadeElapsed_, fadeDuration_)) : std::vector<AnimatorClipInfo>{};
}

std::string Animator::currentStateName() const { return StateInfo(current_).name; }

// The front of GetCurrentAnimatorClipInfo, without building the list.
const std::string& Animator::currentClipName() const {
    // Ends up pointing into the controller's clips, so the returned reference must not be kept
    // across SetController.
    const std::string* name = &NoName();
    VisitClips(current_, CurrentStateWeight(), [&name](const AnimationClip& clip, float) {
        name = &clip.name;
        return true;
    });
    return *name;
}

// Takes a copy of the old name before current_ is overwritten. Entering the state that is already
// current resets its time without invoking stateChanged; an index with no state is ignored.
void Animator::Enter(int state, double normalizedTime) {
    if (!StateAt(state)) return;
    std::string previous = currentStateName();
    bool changed = state != current_.state;
    current_ = {state, normalizedTime};
    if (changed) stateChanged.Invoke(previous, StateAt(state)->name);
}

void Animator::Play(std::string_view state, float normalizedTime) {
    int index = controller_ ? controller_->StateIndex(state) : -1;
    if (index < 0) {
        Debug::LogWarning(fmt::format("Animator.Play: state '{}' could not be found", state));
        return;
    }
    fading_ = false;
    Enter(index, std::max(normalizedTime, 0.0f));
}

void Animator::CrossFade(std::string_view state, float normalizedDuration) {
    const AnimatorState* s = StateAt(current_.state);
    // The duration is a fraction of the current state's length: 0.25 of a 2 s state fades for 0.5
    // s. With no current state the result is 0 and the target is entered at once.
    CrossFadeInFixedTime(state, normalizedDuration * (s ? StateLength(*s) : 0.0f));
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds) {
    int index = controller_ ? controller_->StateIndex(state) : -1;
    if (index < 0) {
        Debug::LogWarning(fmt::format("Animator.CrossFade: state '{}' could not be found", state));
        return;
    }
    BeginTransition(index, seconds);
}

void Animator::BeginTransition(int target, float seconds) {
    if (seconds <= 0.0f || current_.state < 0) {
        fading_ = false;
        Enter(target, 0.0);
        return;
    }
    // current_ stays in place, so stateChanged waits for the end of the fade. A fade begun during
    // another replaces the incoming state and starts its weight again from 0.
    fading_ = true;
    next_ = {target, 0.0};
    fadeElapsed_ = 0.0;
    fadeDuration_ = seconds;
}

// --- time ---

void Animator::Advance(Playing& p, double seconds, float stateWeight) {
    const AnimatorState* s = StateAt(p.state);
    if (!s) return;
    float length = StateLength(*s);
    double from = p.normalizedTime;
    double to = from + (length > 0.0f ? seconds * s->speed / length : 0.0);
    p.normalizedTime = to;
    // A zero-length state, a paused clock or a negative state speed passes no events.
    if (to <= from) return;

    // Fire each event whose time lies in [from, to); looping clips once per cycle passed.
    auto fire = [&](const AnimationClip& clip, float weight) {
        if (weight <= 0.0f) return;
        auto emit = [&](const AnimationEvent& e) {
            AnimationEvent fired = e;
            fired.clipName = clip.name;
            fired.stateName = s->name;
            fired.weight = weight;
            animationEvent.Invoke(fired);
        };
        for (const AnimationEvent& e : clip.events) {
            if (!clip.loop) {
                // The half-open range gives an event on a step boundary to one step only, and as
                // time runs on past 1, an event at 1.0 still fires.
                if (e.normalizedTime >= from && e.normalizedTime < to) emit(e);
                continue;
            }
            // k counts cycles. For an event at 0.25 and a step from 0.9 to 2.3, k starts at
            // ceil(0.65) = 1, so it fires for 1.25 and 2.25.
            for (double k = std::max(std::ceil(from - e.normalizedTime), 0.0); k + e.normalizedTime < to; k += 1.0) emit(e);
        }
    };
    if (s->blend.empty()) {
        fire(s->clip, stateWeight);
    } else {
        const BlendWeights w = MotionWeights(*s);
        for (std::size_t i = 0; i < w.size(); ++i) fire(s->blend[i].clip, w[i] * stateWeight);
    }
}

// An unknown parameter fails the transition; an empty list passes, leaving the exit time as the
// only test.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        const Parameter* p = Find(c.parameter);
        if (!p) return false;
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: holds = p->value != 0.0f; break;
            case AnimatorConditionMode::IfNot: holds = p->value == 0.0f; break;
            case AnimatorConditionMode::Greater: holds = p->value > c.threshold; break;
            case AnimatorConditionMode::Less: holds = p->value < c.threshold; break;
            case AnimatorConditionMode::Equals: holds = p->value == c.threshold; break;
            case AnimatorConditionMode::NotEqual: holds = p->value != c.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::CheckTransitions() {
    // Nothing is tested during a fade, so a trigger set meanwhile is not used up and can act once
    // the fade ends.
    if (!controller_ || fading_ || current_.state < 0) return;
    // The controller's own name: nothing below changes the controller before the return.
    const AnimatorState* current = StateAt(current_.state);
    const std::string& name = current ? current->name : NoName();
    // Transitions with an empty from apply in any state and are tried first; within each pass the
    // list order decides.
    for (bool anyState : {true, false}) {
        for (const auto& t : controller_->transitions) {
            if (anyState != t.from.empty()) continue;
            if (!anyState && t.from != name) continue;
            // Otherwise an any-state transition whose condition stays true would keep restarting
            // its own target.
            if (anyState && t.to == name) continue;
            if (!t.hasExitTime && t.conditions.empty()) continue;
            // Compared with the unwrapped time, so an exit time of 0.9 remains met in later
            // cycles.
            if (t.hasExitTime && current_.normalizedTime < t.exitTime) continue;
            if (!ConditionsHold(t)) continue;
            int target = controller_->StateIndex(t.to);
            if (target < 0) continue;
            for (const auto& c : t.conditions) {
                Parameter* p = Find(c.parameter, false);
                // Triggers are used up only by the transition that is taken; a rejected one leaves
                // them set.
                if (p && p->type == AnimatorParameterType::Trigger) p->value = 0.0f;
            }
            BeginTransition(target, t.duration);
            return;
        }
    }
}

void Animator::Step(float seconds) {
    if (!controller_ || current_.state < 0) return;
    // Negative time or speed counts as zero, so a fade cannot run backward.
    double dt = static_cast<double>(std::max(seconds, 0.0f)) * std::max(speed, 0.0f);
    if (fading_) {
        fadeElapsed_ += dt;
        float w = FadeWeight(fadeElapsed_, fadeDuration_);
        // Both states play on during a fade; in its last step the outgoing one has weight 0 and
        // fires no events.
        Advance(current_, dt, 1.0f - w);
        Advance(next_, dt, w);
        if (w >= 1.0f) {
            // Cleared before Enter, so a fade that a stateChanged listener starts is not cancelled
            // here.
            fading_ = false;
            Enter(next_.state, next_.normalizedTime);
        }
    } else {
        Advance(current_, dt, 1.0f);
    }
    CheckTransitions();
}

void Animator::Update() { Step(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

}  // namespace engine
