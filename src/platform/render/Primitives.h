#pragma once
// Builders for the primitive shapes scenes are made of. Every shape is centred on its
// origin with y up unless noted; the defaults match the usual unit primitives.
// The shared unit meshes are built once and never change; use the Make* builders for
// meshes you want to edit.
#include <memory>

#include <glm/vec3.hpp>

#include "platform/render/Mesh.h"

namespace engine {

enum class PrimitiveType { Box, Sphere, Cylinder, Capsule, Plane, Ramp };

namespace Primitives {

// Flat-shaded box of the given size (m).
Mesh MakeBox(glm::vec3 size = glm::vec3(1.0f));
// Smooth sphere; segments around the equator, rings from pole to pole (at least 3 and 2).
Mesh MakeSphere(float radius = 0.5f, int segments = 24, int rings = 16);
// Cylinder along y with flat caps; height is the full length (m).
Mesh MakeCylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
// Capsule along y; height is the full length including both caps (m), at least 2 × radius.
Mesh MakeCapsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int capRings = 8);
// Horizontal plane at y = 0 facing up, width along x and depth along z (m).
Mesh MakePlane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);
// Wedge filling the box of `size`: its slope rises from the bottom of the -z end to the
// top of the +z end, so a bike riding along +z climbs it.
Mesh MakeRamp(glm::vec3 size = glm::vec3(1.0f));

// Shared unit meshes (the defaults above).
std::shared_ptr<const Mesh> Get(PrimitiveType type);

}  // namespace Primitives

}  // namespace engine
