#pragma once
// The look of the on-foot character: a capsule body and a visor that shows its facing. Meshes
// only; kept apart from the physics parts of the prefab.
namespace engine {
class GameObject;
}

namespace scenes {

// Adds the meshes under `root` on `layer`, sized to a capsule of `radius` and `height` (m)
// centred `centerY` above the root.
void AddOnFootBody(engine::GameObject& root, float radius, float height, float centerY, int layer);

}  // namespace scenes
