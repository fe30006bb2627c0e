#pragma once
// The state table an Animator plays: parameters, states with their clips (or a 1D blend of
// clips), transitions on parameters or exit time, and animation events at normalized times.
// There is no pose data: a clip here is its name, length, looping and events.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f;  // ints and bools as 0/1
};

// An event placed on a clip; the copy delivered to listeners also says where it came from.
struct AnimationEvent {
    std::string functionName;
    float normalizedTime = 0.0f;  // 0..1 position within the clip
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;
    // Filled in when fired.
    std::string clipName;
    std::string stateName;
    float weight = 0.0f;  // the clip's weight in what plays (cross-fades and blends), 0..1
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds at speed 1
    bool loop = true;
    std::vector<AnimationEvent> events;
};

// One clip of a blend state, fully weighted when the blend parameter equals its threshold.
struct BlendMotion {
    AnimationClip clip;
    float threshold = 0.0f;
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;            // used when `blend` is empty
    float speed = 1.0f;            // playback rate of the state
    std::string blendParameter;    // float parameter that places the blend
    std::vector<BlendMotion> blend;  // thresholds ascending
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

// A transition needs conditions, an exit time, or both; one with neither never fires.
struct AnimatorTransition {
    std::string from;   // empty: from any state (checked before the current state's own)
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold; triggers used are consumed
    bool hasExitTime = false;
    float exitTime = 1.0f;   // normalized time of `from` from which it may leave
    float duration = 0.1f;   // cross-fade (s)
};

class AnimatorController {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // empty: the first state

    AnimatorController& AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0.0f);
    AnimatorController& AddState(AnimatorState state);
    AnimatorController& AddTransition(AnimatorTransition transition);

    int StateIndex(std::string_view name) const;  // -1 when absent
    int DefaultStateIndex() const;                // -1 without states
};

}  // namespace engine
