/*
 * Fills the controller's tables through chainable appends and turns state names into indices by a
 * linear scan, so the first of two states with equal names wins.
 */
#include "platform/anim/AnimatorController.h"

namespace engine {

AnimatorController& AnimatorController::AddParameter(std::string name, AnimatorParameterType type, float defaultValue) {
    parameters.push_back({std::move(name), type, defaultValue});
    return *this;
}

AnimatorController& AnimatorController::AddState(AnimatorState state) {
    states.push_back(std::move(state));
    return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
    transitions.push_back(std::move(transition));
    return *this;
}

int AnimatorController::StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// A default name that matches no state falls back to index 0, as an empty one does.
int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    int i = defaultState.empty() ? 0 : StateIndex(defaultState);
    return i < 0 ? 0 : i;
}

}  // namespace engine
