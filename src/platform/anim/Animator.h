#pragma once
// Plays an AnimatorController's states: keeps parameters, follows transitions, cross-fades,
// reports the current state and clip, and fires the clips' animation events with their weight.
// It moves no bones (there are no pose clips); rigs and game code pose the model.
// It updates after every other component's Update, so parameters set this frame count.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {

struct AnimatorStateInfo {
    std::string name;             // empty when nothing plays
    float normalizedTime = 0.0f;  // whole part counts loops; a finished clip holds past 1
    float length = 0.0f;          // seconds of one cycle at speed 1
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

struct AnimatorClipInfo {
    std::string clipName;
    float weight = 0.0f;  // 0..1
};

class Animator : public Component {
public:
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    // Resets every parameter to its default and enters the default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    float speed = 1.0f;         // playback rate of everything
    bool unscaledTime = false;  // run on real time, unaffected by the time scale

    // Unknown parameters are ignored with one warning each.
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Switches to a state at once (any cross-fade is dropped). Unknown states warn.
    void Play(std::string_view state, float normalizedTime = 0.0f);
    // Cross-fades over `normalizedDuration` of the current state's length.
    void CrossFade(std::string_view state, float normalizedDuration);
    void CrossFadeInFixedTime(std::string_view state, float seconds);

    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    AnimatorStateInfo GetNextAnimatorStateInfo() const;  // the state faded to, if any
    bool IsInTransition() const { return fading_; }
    // Clips of the current state with weight above 0, in their order.
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo() const;
    std::vector<AnimatorClipInfo> GetNextAnimatorClipInfo() const;
    std::string currentStateName() const;
    // The first clip playing in the current state; empty when none plays. Game code asks every
    // frame, so it is the controller's own name (valid while the controller is), not a copy.
    const std::string& currentClipName() const;

    // Events of the playing clips as their time passes.
    Event<const AnimationEvent&> animationEvent;
    // (previous state, new state) when a state becomes current.
    Event<const std::string&, const std::string&> stateChanged;

    // Advances by `seconds` of animation time (the frame's delta in Update).
    void Step(float seconds);

    void Update() override;
    int ExecutionOrder() const override { return 10000; }

private:
    struct Parameter {
        std::string name;
        AnimatorParameterType type;
        float value;
    };
    struct Playing {
        int state = -1;
        double normalizedTime = 0.0;
    };

    Parameter* Find(std::string_view name, bool warn);
    const Parameter* Find(std::string_view name) const;
    // A blend's weight per motion: at most two neighbours weigh anything, so no list is built.
    struct BlendWeights {
        std::size_t count = 0;  // motions in the blend
        std::size_t first = 0;  // the first that weighs anything (count when none does)
        float a = 0.0f;         // its weight
        float b = 0.0f;         // the next one's
        std::size_t size() const { return count; }
        float operator[](std::size_t i) const { return i == first ? a : (i == first + 1 ? b : 0.0f); }
    };

    const AnimatorState* StateAt(int index) const;
    BlendWeights MotionWeights(const AnimatorState& state) const;
    float StateLength(const AnimatorState& state) const;
    // Calls fn(clip, weight) for each clip of p's state that weighs anything, in order, until
    // fn returns true.
    template <class Fn>
    void VisitClips(const Playing& p, float stateWeight, Fn&& fn) const;
    std::vector<AnimatorClipInfo> ClipInfo(const Playing& p, float stateWeight) const;
    float CurrentStateWeight() const;  // the current state's share while fading to the next
    AnimatorStateInfo StateInfo(const Playing& p) const;
    void Advance(Playing& p, double seconds, float stateWeight);
    void CheckTransitions();
    bool ConditionsHold(const AnimatorTransition& t) const;
    void BeginTransition(int target, float seconds);
    void Enter(int state, double normalizedTime);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Parameter> parameters_;
    Playing current_;
    Playing next_;
    bool fading_ = false;
    double fadeElapsed_ = 0.0;
    double fadeDuration_ = 0.0;
    std::unordered_set<std::string> warned_;
};

}  // namespace engine
