#pragma once
// The look of the on-foot character: the rider's own body (suit, helmet, gloves and boots on its
// skeleton), standing, with a gait that swings its limbs as it walks. Meshes only; kept apart
// from the physics parts of the prefab.
namespace engine {
class GameObject;
}

namespace scenes {

// Adds the body under `root` (feet at the root) on `layer`.
void AddOnFootBody(engine::GameObject& root, int layer);

}  // namespace scenes
