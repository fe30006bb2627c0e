#pragma once
// A bike standing in the world for a placeholder: the ridden bike's look without its physics,
// and the lock marker hung over a bike that must be bought first.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace scenes {

// The parked bike under `parent`, along its +z; meshes only when `visuals`.
engine::GameObject* BuildParkedBike(engine::Transform& parent, bool visuals);
// A red padlock over the seat, shown while the bike is locked.
engine::GameObject* BuildLockMarker(engine::Transform& parent, bool visuals);

}  // namespace scenes
