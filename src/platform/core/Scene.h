#pragma once
// A loaded scene: the objects it owns in creation order and per-scene systems (physics world).
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// Something a scene owns besides its objects; destroyed after every object of the scene.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
};

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    std::vector<GameObject*> GetRootGameObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    template <class T>
    T& GetSystem() {
        auto& slot = systems_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<T>(*this);
        return static_cast<T&>(*slot);
    }
    template <class T>
    T* FindSystem() const {
        auto it = systems_.find(std::type_index(typeid(T)));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

private:
    friend class Engine;
    std::string name_;
    int buildIndex_;
    // Declared first so that it is destroyed after the objects.
    std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace engine
