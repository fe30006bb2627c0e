#pragma once
// A prefab is a builder: Instantiate builds a fresh copy, then runs Awake and OnEnable
// for everything it built, as a scene load does.
#include <functional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;
class Transform;

struct Prefab {
    std::string name;
    // Fills in the root, which already stands at its position; adds children and components.
    std::function<void(GameObject& root)> build;
    // The root's local scale in every copy; set before the build runs, so colliders and
    // joints are made at the copy's size.
    glm::vec3 localScale{1.0f};
    explicit operator bool() const { return static_cast<bool>(build); }
};

GameObject* Instantiate(const Prefab& prefab, glm::vec3 position = glm::vec3(0.0f),
                        glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f), Transform* parent = nullptr);

class Object;
class Component;
// Deferred to the end of the frame; the target gets no further callbacks from now on.
void Destroy(GameObject* object);
void Destroy(Component* component);
void Destroy(GameObject* object, float delaySeconds);
// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
