/*
 * Assembles the worlds' solid objects: each function creates a scene object, gives it a collider
 * and a mesh, and returns it. Blocks and ground place the object itself and keep their box centred
 * on its origin, while the ramps are merged into one mesh whose vertices carry the placement.
 */
#include "scenes/world/WorldPieces.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Rotation.h"
#include "scenes/world/JumpRamp.h"
#include "scenes/world/WorldColliders.h"
#include "scenes/world/WorldLook.h"
#include "scenes/world/WorldMeshes.h"

namespace scenes {

engine::GameObject* AddStaticBlock(engine::Scene& scene, engine::Transform* parent, std::string name,
                                   std::string tag, glm::vec3 center, glm::vec3 size, const engine::Material& look,
                                   float yawDegrees) {
    engine::GameObject* block = scene.CreateGameObject(std::move(name), parent);
    block->tag = std::move(tag);
    block->transform().SetPositionAndRotation(center, engine::Euler(0.0f, yawDegrees, 0.0f));
    AddBoxCollider(*block, size);
    engine::Mesh mesh;
    // Built at the object's origin because the transform already holds the centre and yaw; passing
    // `center` here would shift the mesh twice.
    WorldMeshes::AppendBox(mesh, glm::vec3(0.0f), size, engine::Color::White());
    AddMesh(*block, std::move(mesh), look);
    return block;
}

engine::GameObject* AddGroundSlab(engine::Scene& scene, engine::Transform* parent, glm::vec2 min, glm::vec2 max,
                                  const engine::Material& look, float thickness) {
    engine::GameObject* ground = scene.CreateGameObject("Ground", parent);
    ground->tag = "Ground";
    const glm::vec3 size{max.x - min.x, thickness, max.y - min.y};
    // Half the thickness down puts the top at y = 0: a thickness of 2 gives centre -1 and spans -2
    // to 0. The y of `min` and `max` is z here.
    ground->transform().SetPosition({(min.x + max.x) * 0.5f, -thickness * 0.5f, (min.y + max.y) * 0.5f});
    AddBoxCollider(*ground, size);
    engine::Mesh mesh;
    WorldMeshes::AppendBox(mesh, glm::vec3(0.0f), size, engine::Color::White());
    AddMesh(*ground, std::move(mesh), look, false);
    return ground;
}

engine::GameObject* AddJumpRamps(engine::Scene& scene, engine::Transform* parent, std::string name,
                                 const std::vector<JumpRampPlacement>& ramps) {
    engine::GameObject* object = scene.CreateGameObject(std::move(name), parent);
    object->tag = "Ground";
    engine::Mesh mesh;
    for (const JumpRampPlacement& ramp : ramps) {
        // Turns the ramp about its own origin before moving that origin to the foot position.
        const glm::mat4 placed = glm::translate(glm::mat4(1.0f), ramp.foot.position) * glm::mat4_cast(ramp.foot.rotation);
        mesh.Append(MakeJumpRamp(ramp.shape), placed);
    }
    // The collider's copy must be taken before the mesh is moved into AddMesh below.
    AddMeshCollider(*object, std::make_shared<const engine::CollisionMesh>(WorldMeshes::ToCollisionMesh(mesh)));
    AddMesh(*object, std::move(mesh), engine::Material::GridLines(engine::Color::White(), engine::Color(0.55f, 0.5f, 0.45f), 1.0f, 0.06f));
    return object;
}

}  // namespace scenes
