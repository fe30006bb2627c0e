#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Children first would be nicer, but nothing in a GameObject's destructor walks the tree.
    objects_.clear();
    lastType_ = nullptr;
    lastSystem_ = nullptr;
    systems_.clear();
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    // A child lives in its parent's scene, so it goes and stays with it.
    if (parent && &parent->gameObject().scene() != this) return parent->gameObject().scene().CreateGameObject(std::move(name), parent);
    objects_.push_back(std::make_unique<GameObject>(std::move(name), *this));
    GameObject* object = objects_.back().get();
    if (parent) object->transform().SetParent(parent, false);
    return object;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_) {
        if (!o->transform().parent()) roots.push_back(o.get());
    }
    return roots;
}

}  // namespace engine
