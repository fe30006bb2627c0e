#pragma once
// The first-run tutorial's hooks into the on-foot character: a flag that holds the character
// still, and the trigger volumes tagged "Tutorial" that move the tutorial on.

class TutorialHandler;

namespace engine {
class Collider;
}

namespace OnFootTutorialHooks {

// A live tutorial handler whose stopMovement flag is set.
bool HoldsMovement();

// The character's collider entered `other`, a trigger volume: while the tutorial runs (the
// persisted flag, with a live ad facade) a volume tagged "Tutorial" advances the tutorial.
void OnTriggerEntered(const engine::Collider& other);

}  // namespace OnFootTutorialHooks
