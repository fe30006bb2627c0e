/*
 * Builds prefab copies between the engine's BeginConstruction and EndConstruction calls, and
 * passes destroy and keep-across-loads requests on to the engine.
 */
#include "platform/core/Prefab.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Guard.h"

namespace engine {

GameObject* Instantiate(const Prefab& prefab, glm::vec3 position, glm::quat rotation, Transform* parent) {
    Engine& engine = Engine::Instance();
    engine.BeginConstruction();
    GameObject* root = GameObject::Create(prefab.name, parent);
    root->transform().SetPositionAndRotation(position, rotation);
    root->transform().SetLocalScale(prefab.localScale);
    // Guarded logs a throwing build, so EndConstruction still runs to match BeginConstruction and
    // the caller gets the root with whatever was built before the throw.
    if (prefab.build) detail::Guarded("prefab build", [&] { prefab.build(*root); });
    engine.EndConstruction();
    return root;
}

// Null is ignored.
void Destroy(GameObject* object) {
    if (object) Engine::Instance().RequestDestroy(object);
}

void Destroy(Component* component) {
    if (component) Engine::Instance().RequestDestroy(component);
}

void Destroy(GameObject* object, float delaySeconds) {
    if (object) Engine::Instance().RequestDestroy(object, delaySeconds);
}

void DontDestroyOnLoad(GameObject* object) { Engine::Instance().MoveToPersistent(object); }

}  // namespace engine
