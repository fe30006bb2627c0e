#pragma once
// One running tween or delayed call; shared by its handles and the TweenModule.
#include <functional>

#include "platform/anim/Tween.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

struct TweenState {
    Ref<Component> owner;
    std::function<float()> getter;
    std::function<void(float)> setter;  // empty for a delayed call
    std::function<void()> action;       // the delayed call's body
    std::function<void()> onComplete;
    float from = 0.0f;
    float to = 0.0f;
    float duration = 0.0f;   // seconds
    double elapsed = 0.0;    // seconds run
    bool ignoreTimeScale = false;
    Ease ease = Ease::Linear;
    bool completed = false;
    bool killed = false;

    bool active() const { return !completed && !killed; }
    // Advances by dt seconds; runs the setter or the call, and the completion at the end.
    void Step(double dt);
    // Jumps to the end and completes.
    void Finish();
};

}  // namespace engine
