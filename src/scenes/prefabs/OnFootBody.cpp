#include "scenes/prefabs/OnFootBody.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace scenes {

namespace {

using engine::Color;
using engine::PrimitiveType;

void Mesh(engine::GameObject& parent, std::string name, PrimitiveType shape, glm::vec3 position, glm::vec3 scale,
          Color color, int layer) {
    engine::GameObject* go = engine::GameObject::Create(std::move(name), &parent.transform());
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalScale(scale);
    go->layer = layer;
    go->AddComponent<engine::MeshRenderer>(shape, engine::Material::Solid(color));
}

}  // namespace

void AddOnFootBody(engine::GameObject& root, float radius, float height, float centerY, int layer) {
    // The unit capsule is 1 m wide and 2 m tall.
    Mesh(root, "Body", PrimitiveType::Capsule, {0.0f, centerY, 0.0f}, {2.0f * radius, height * 0.5f, 2.0f * radius},
         Color(0.85f, 0.55f, 0.15f), layer);
    Mesh(root, "Visor", PrimitiveType::Box, {0.0f, centerY + height * 0.34f, radius - 0.04f}, {0.32f, 0.1f, 0.14f},
         Color(0.12f, 0.12f, 0.15f), layer);
}

}  // namespace scenes
