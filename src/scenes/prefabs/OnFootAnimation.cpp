/*
 * Assembles the on-foot state machine from small helpers that fill in clips, states and
 * transitions. Movement stays in the locomotion blend until Jump or FreeFall leaves it, then runs
 * through the air and landing states back to the blend. Transitions name their states by string,
 * so a renamed state must be changed in both places.
 */
#include "scenes/prefabs/OnFootAnimation.h"

#include <string>
#include <utility>

namespace scenes {

namespace {

using engine::AnimatorConditionMode;
using engine::AnimatorParameterType;

constexpr const char* kLocomotion = "Idle Walk Run Blend";

// The time is a fraction of the clip, not seconds: 0.25 in the 0.7 s run clip fires at 0.175 s.
engine::AnimationEvent Event(const char* function, float normalizedTime) {
    engine::AnimationEvent e;
    e.functionName = function;
    e.normalizedTime = normalizedTime;
    return e;
}

engine::AnimationClip Clip(std::string name, float length, bool loop, std::vector<engine::AnimationEvent> events = {}) {
    return engine::AnimationClip{std::move(name), length, loop, std::move(events)};
}

engine::AnimatorState State(std::string name, engine::AnimationClip clip) {
    engine::AnimatorState s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    return s;
}

// Taken when the bool parameter equals value; the 0.0f threshold has no meaning for a bool test.
engine::AnimatorTransition When(std::string from, std::string to, const char* parameter, bool value,
                                float duration = 0.1f) {
    engine::AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.conditions.push_back({parameter, value ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot, 0.0f});
    t.duration = duration;
    return t;
}

// Carries no condition, so the clip's end alone triggers it.
engine::AnimatorTransition AtEnd(std::string from, std::string to, float duration = 0.1f) {
    engine::AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.hasExitTime = true;
    t.exitTime = 1.0f;
    t.duration = duration;
    return t;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> MakeOnFootAnimatorController() {
    auto c = std::make_shared<engine::AnimatorController>();
    // Grounded starts true and MotionSpeed at 1, so a character whose parameters are not yet
    // written counts as standing on the ground.
    c->AddParameter("Speed", AnimatorParameterType::Float)
        .AddParameter("MotionSpeed", AnimatorParameterType::Float, 1.0f)
        .AddParameter("Grounded", AnimatorParameterType::Bool, 1.0f)
        .AddParameter("Jump", AnimatorParameterType::Bool)
        .AddParameter("FreeFall", AnimatorParameterType::Bool);

    // A step lands at a quarter and three quarters of each walk or run cycle.
    engine::AnimatorState locomotion;
    locomotion.name = kLocomotion;
    locomotion.blendParameter = "Speed";
    // The numbers after the clips are the Speed values at which each plays alone; a Speed of 1
    // mixes idle and walk equally. They must stay in rising order.
    locomotion.blend = {
        {Clip("Idle", 2.0f, true), 0.0f},
        {Clip("Walk_N", 1.0f, true, {Event("OnFootstep", 0.25f), Event("OnFootstep", 0.75f)}), 2.0f},
        {Clip("Run_N", 0.7f, true, {Event("OnFootstep", 0.25f), Event("OnFootstep", 0.75f)}), 5.335f},
    };
    c->AddState(std::move(locomotion));
    c->AddState(State("JumpStart", Clip("Jump_Start", 0.3f, false)));
    c->AddState(State("InAir", Clip("InAir", 0.8f, true)));
    // Past the cross-fade into the landing, so its event carries the clip's full weight.
    c->AddState(State("JumpLand", Clip("Jump_Land", 0.4f, false, {Event("OnLand", 0.3f)})));
    c->defaultState = kLocomotion;

    c->AddTransition(When(kLocomotion, "JumpStart", "Jump", true));
    c->AddTransition(When(kLocomotion, "InAir", "FreeFall", true));
    // JumpStart has no other way out, so even a very short hop passes through InAir before it can
    // land.
    c->AddTransition(AtEnd("JumpStart", "InAir"));
    // Keep this fade shorter than the landing event's time, 0.3 * 0.4 = 0.12 s into the clip.
    c->AddTransition(When("InAir", "JumpLand", "Grounded", true));
    c->AddTransition(AtEnd("JumpLand", kLocomotion, 0.2f));
    return c;
}

}  // namespace scenes
