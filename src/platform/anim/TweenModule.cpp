/*
 * Owns the list of running tweens and steps them once per frame. Callbacks run inside that pass
 * may create or kill tweens, so new ones wait in a second list and killed ones are only flagged,
 * then removed when the pass ends.
 */
#include "platform/anim/TweenModule.h"

#include <algorithm>

#include "platform/anim/TweenState.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace engine {

TweenModule* TweenModule::Current() {
    Engine* engine = Engine::Current();
    TweenModule* module = engine ? engine->GetModule<TweenModule>() : nullptr;
    if (!module) {
        // Static, so the error is logged once per process, not per tween.
        static bool warned = false;
        if (!warned) {
            warned = true;
            Debug::LogError("Tweens need a TweenModule in the engine; this one will not run");
        }
    }
    return module;
}

void TweenModule::BeginFrame() {
    const double scaled = Time::deltaTime();
    const double real = Time::unscaledDeltaTime();
    updating_ = true;
    for (const auto& t : tweens_) {
        Component* owner = t->owner.get();
        // The tween of a lost owner ends without its setter, action or completion running.
        if (!owner || owner->IsDestroying()) {
            t->killed = true;
            continue;
        }
        t->Step(t->ignoreTimeScale ? real : scaled);
    }
    updating_ = false;
    std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& t) { return !t->active(); });
    // Joining after the loop keeps its iterators valid; these tweens take their first step next
    // frame.
    tweens_.insert(tweens_.end(), added_.begin(), added_.end());
    added_.clear();
}

void TweenModule::Add(std::shared_ptr<TweenState> tween) {
    (updating_ ? added_ : tweens_).push_back(std::move(tween));
}

void TweenModule::KillAll(const Component& owner, bool complete) {
    // Covers tweens made earlier in the current pass too.
    for (auto* list : {&tweens_, &added_}) {
        for (const auto& t : *list) {
            if (t->owner.get() != &owner || !t->active()) continue;
            if (complete) t->Finish();
            t->killed = true;
        }
    }
}

std::size_t TweenModule::activeCount() const {
    auto live = [](const std::shared_ptr<TweenState>& t) { return t->active(); };
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), live) +
                                    std::count_if(added_.begin(), added_.end(), live));
}

}  // namespace engine
