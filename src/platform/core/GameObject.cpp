/*
 * Attaches components and keeps each object's active state in step with its ancestors, delivering
 * Awake, OnEnable and OnDisable as that state changes. Attach registers a component with the
 * current Engine and wakes it at once when it can; otherwise waking is deferred to the engine or
 * left to RefreshActive. SetActive and OnParentChanged both lead to RefreshActive, which walks
 * down the subtree. Attach and RefreshActive share awoken_ and enableNotified_, which keep Awake
 * to one call and pair OnEnable with OnDisable.
 */
#include "platform/core/GameObject.h"

#include <exception>

#include <fmt/format.h>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/Guard.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace engine {

using detail::Guarded;

GameObject::GameObject(std::string n, Scene& scene) : name(std::move(n)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::Instance().creationScene().CreateGameObject(std::move(name), parent);
}

namespace {
// Searches the active scene before the one kept across loads, so among duplicates the active
// scene's earliest listed object wins; null when nothing matches.
template <class Pred>
GameObject* FindFirst(Pred&& pred) {
    for (Scene* scene : Engine::Instance().loadedScenes()) {
        for (const auto& o : scene->objects()) {
            if (!o->IsDestroying() && o->activeInHierarchy() && pred(*o)) return o.get();
        }
    }
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view n) {
    return FindFirst([n](const GameObject& o) { return o.name == n; });
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    return FindFirst([t](const GameObject& o) { return o.tag == t; });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    for (Scene* scene : Engine::Instance().loadedScenes()) {
        for (const auto& o : scene->objects()) {
            if (!o->IsDestroying() && o->activeInHierarchy() && o->tag == t) out.push_back(o.get());
        }
    }
    return out;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    componentCallbacks_ |= c->callbacks_;
    components_.push_back(std::move(component));
    Engine& engine = Engine::Instance();
    engine.StructureChanged();
    engine.RegisterComponent(c);
    if (engine.constructing()) {
        engine.DeferAwake(c);
        return;
    }
    // On an inactive object Awake only waits: awoken_ stays false, so RefreshActive runs it on
    // activation.
    if (!activeInHierarchy_ || IsDestroying()) return;
    // Set before the call, so an Awake that switches the object off and on again does not make
    // RefreshActive run it twice.
    c->awoken_ = true;
    Guarded("Awake", [c] { c->Awake(); });
    // Awake may have disabled or destroyed the component, deactivated the object, or already
    // caused OnEnable through a nested RefreshActive, so all of it is tested afresh.
    if (c->enabled_ && !c->IsDestroying() && activeInHierarchy_ && !c->enableNotified_) {
        c->enableNotified_ = true;
        Guarded("OnEnable", [c] { c->OnEnable(); });
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void GameObject::OnParentChanged() { RefreshActive(); }

void GameObject::RefreshActive() {
    Engine::Instance().StructureChanged();
    const Transform* parent = transform_.parent();
    bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        Engine::RunStateChanged();
        Engine& engine = Engine::Instance();
        if (!engine.constructing() && !IsDestroying()) {
            // Callbacks may add components and reallocate components_, so the loops run over a
            // copy of the pointers.
            std::vector<Component*> list;
            for (auto& c : components_) list.push_back(c.get());
            if (now) {
                for (Component* c : list) {
                    if (c->IsDestroying() || !activeInHierarchy_) continue;
                    if (!c->awoken_) {
                        c->awoken_ = true;
                        Guarded("Awake", [c] { c->Awake(); });
                    }
                    if (c->enabled_ && !c->enableNotified_ && !c->IsDestroying() && activeInHierarchy_) {
                        c->enableNotified_ = true;
                        Guarded("OnEnable", [c] { c->OnEnable(); });
                    }
                }
            } else {
                for (Component* c : list) {
                    if (c->enableNotified_) {
                        c->enableNotified_ = false;
                        Guarded("OnDisable", [c] { c->OnDisable(); });
                    }
                }
            }
        }
        if (!now) engine.StopRoutinesOfObject(this);
        engine.NotifyObjectActiveChanged(*this);
    }
    // Runs even when this object's state did not change. Children read the flag set above, so the
    // parent must be updated first.
    std::vector<Transform*> children = transform_.children();
    for (Transform* child : children) child->gameObject().RefreshActive();
}

}  // namespace engine
