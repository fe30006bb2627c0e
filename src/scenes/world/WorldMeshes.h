#pragma once
// Mesh builders of the static worlds: bands and walls along a course, boxes, floors, trees.
#include <cstddef>
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/CollisionMesh.h"
#include "platform/render/Mesh.h"
#include "scenes/world/CourseLine.h"

namespace scenes::WorldMeshes {

// Colour of piece i of a band or a wall (one piece per pair of neighbouring frames).
using PieceColour = std::function<engine::Color(std::size_t piece)>;
// Whether piece i is laid at all.
using PieceFilter = std::function<bool(std::size_t piece)>;

// A flat band around a closed course between two lateral offsets (+ right of travel), lifted
// `lift` above the centre line's height. Every piece is laid when `keep` is empty.
engine::Mesh CourseBand(const std::vector<CourseFrame>& frames, float from, float to, float lift,
                        const PieceColour& colour, const PieceFilter& keep = {});

// A wall around a closed course: its face towards the centre line at `lateral` (+ right, - left),
// `thickness` further out and `height` tall, with a top.
engine::Mesh CourseWall(const std::vector<CourseFrame>& frames, float lateral, float thickness, float height,
                        const PieceColour& colour);

// A box of `size` centred at `center`, turned by `rotation`, in one colour.
void AppendBox(engine::Mesh& mesh, glm::vec3 center, glm::vec3 size, engine::Color colour,
               glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

// A flat rectangle at height `y` over [min, max] in x and z, facing up.
void AppendFloor(engine::Mesh& mesh, glm::vec2 min, glm::vec2 max, float y, engine::Color colour);

// A low-poly tree standing on `base`: a trunk and a round crown, `height` tall in all.
void AppendTree(engine::Mesh& mesh, glm::vec3 base, float height, engine::Color crown);

// A low round hill for the horizon: a flattened sphere of `radius` sunk to `height` above `base`.
void AppendHill(engine::Mesh& mesh, glm::vec3 base, float radius, float height, engine::Color colour);

// The mesh's triangles for a static mesh collider.
engine::CollisionMesh ToCollisionMesh(const engine::Mesh& mesh);

}  // namespace scenes::WorldMeshes
