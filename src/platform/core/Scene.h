#pragma once
// A loaded scene: the objects it owns in creation order and per-scene systems (physics world).
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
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
        // The physics world is asked for on every query; the last type asked skips hashing its name.
        if (lastType_ == &typeid(T)) return static_cast<T&>(*lastSystem_);
        auto& slot = systems_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<T>(*this);
        lastType_ = &typeid(T);
        lastSystem_ = slot.get();
        return static_cast<T&>(*slot);
    }
    template <class T>
    T* FindSystem() const {
        if (lastType_ == &typeid(T)) return static_cast<T*>(lastSystem_);
        auto it = systems_.find(std::type_index(typeid(T)));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

private:
    friend class Engine;
    std::string name_;
    int buildIndex_;
    // Declared first so that it is destroyed after the objects.
    std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
    const std::type_info* lastType_ = nullptr;  // systems are only removed all at once, at the end
    SceneSystem* lastSystem_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace engine
