#pragma once
// A body's broadphase box when game code places the body between two steps.
class btRigidBody;

namespace engine::detail {

struct WorldState;

// Sets the box of a body in the world as Bullet's updateSingleAabb would, or, where that would
// only refresh the proxy's own copy of the box (the new box lies within the tree leaf holding the
// old one), leaves the proxy's copy for the step, which sets every active body's box before it
// looks for pairs. Returns true then: the proxy's copy is stale, its tree leaf is not.
// `teleported`: the body's interpolation pose was just set to its pose.
bool PlaceBodyBox(WorldState& world, btRigidBody& body, bool teleported);

}  // namespace engine::detail
