/*
 * Defines the object that owns components and answers typed lookups on itself, its descendants and
 * its ancestors. AddComponent works out at compile time which callbacks the type overrides, stores
 * that mask on the component and passes ownership to Attach, which merges the mask into the
 * object's own. The lookups go through ComponentCast, skip components being destroyed and return
 * borrowed pointers. The inline Component members at the end forward to the owning object, so they
 * must follow the full GameObject definition.
 */
#pragma once
// A named object in a scene: a transform, a tag, a layer, an active flag and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectLayer.h"
#include "platform/core/Transform.h"

namespace engine {

class Component;
class Scene;

namespace detail {
// Bits of the per-frame and physics callbacks a component type overrides, so the engine's passes
// and the contact delivery visit only those that have work. Where the override can't be seen
// (private, overloaded) it counts as there.
enum CallbackBit : unsigned {
    kFixedUpdate = 1u,
    kUpdate = 2u,
    kLateUpdate = 4u,
    kCollisionEnter = 8u,
    kCollisionStay = 16u,
    kCollisionExit = 32u,
    kTriggerEnter = 64u,
    kTriggerExit = 128u,
};

using Callback = void (Component::*)();
using CollisionCallback = void (Component::*)(const Collision&);
using TriggerCallback = void (Component::*)(Collider&);

// Relies on the type of a member pointer naming the class that declares the member. If T merely
// inherits FixedUpdate, &T::FixedUpdate has type void (Component::*)() and the result is false; if
// T or a class between it and Component declares its own, the class in the type differs and the
// result is true. When the address can't be formed, true costs at most a needless call, whereas
// false would silently drop the callback.
template <class T>
constexpr bool OverridesFixedUpdate() {
    if constexpr (requires { &T::FixedUpdate; }) return !std::is_same_v<decltype(&T::FixedUpdate), Callback>;
    else return true;
}
template <class T>
constexpr bool OverridesUpdate() {
    if constexpr (requires { &T::Update; }) return !std::is_same_v<decltype(&T::Update), Callback>;
    else return true;
}
template <class T>
constexpr bool OverridesLateUpdate() {
    if constexpr (requires { &T::LateUpdate; }) return !std::is_same_v<decltype(&T::LateUpdate), Callback>;
    else return true;
}

// The bit when T's member has another type than Component's own (T overrides it).
template <class Member, class Base>
constexpr unsigned BitIfOverridden(unsigned bit) {
    return std::is_same_v<Member, Base> ? 0u : bit;
}

// Uses the same member-pointer test for the contact callbacks. Their signatures take a Collision
// or a Collider, so each must be compared with the matching alias; the wrong alias would make
// every type look like an override.
template <class T>
constexpr unsigned PhysicsCallbacksOf() {
    unsigned bits = 0;
    if constexpr (requires { &T::OnCollisionEnter; })
        bits |= BitIfOverridden<decltype(&T::OnCollisionEnter), CollisionCallback>(kCollisionEnter);
    else bits |= kCollisionEnter;
    if constexpr (requires { &T::OnCollisionStay; })
        bits |= BitIfOverridden<decltype(&T::OnCollisionStay), CollisionCallback>(kCollisionStay);
    else bits |= kCollisionStay;
    if constexpr (requires { &T::OnCollisionExit; })
        bits |= BitIfOverridden<decltype(&T::OnCollisionExit), CollisionCallback>(kCollisionExit);
    else bits |= kCollisionExit;
    if constexpr (requires { &T::OnTriggerEnter; })
        bits |= BitIfOverridden<decltype(&T::OnTriggerEnter), TriggerCallback>(kTriggerEnter);
    else bits |= kTriggerEnter;
    if constexpr (requires { &T::OnTriggerExit; })
        bits |= BitIfOverridden<decltype(&T::OnTriggerExit), TriggerCallback>(kTriggerExit);
    else bits |= kTriggerExit;
    return bits;
}

// The bits are distinct powers of two, so they combine by OR: a type overriding just Update and
// OnTriggerEnter gives 2 | 64 = 66.
template <class T>
constexpr unsigned CallbacksOf() {
    return (OverridesFixedUpdate<T>() ? kFixedUpdate : 0u) | (OverridesUpdate<T>() ? kUpdate : 0u) |
           (OverridesLateUpdate<T>() ? kLateUpdate : 0u) | PhysicsCallbacksOf<T>();
}
}  // namespace detail

class GameObject : public Object {
public:
    GameObject(std::string name, Scene& scene);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    ObjectLayer layer = 0;

    // Creates an object in the scene being built, else the active scene.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    static GameObject* Find(std::string_view name);  // active objects only
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Outside construction and on an active object, Awake and OnEnable have already run when this
    // returns, so values the caller sets through the returned pointer come too late for them. Pass
    // what Awake needs as constructor arguments. The object keeps ownership of the component.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        static constexpr unsigned callbacks = detail::CallbacksOf<T>();
        // Must be set before Attach, which copies the mask into the object's and registers the
        // component with the engine.
        raw->callbacks_ = callbacks;
        Attach(std::move(component));
        return raw;
    }

    // Returns the earliest added match, or null. Disabled components and those on inactive objects
    // still count.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = detail::ComponentCast<T>(c.get()); t && !c->IsDestroying()) return t;
        }
        return nullptr;
    }

    // Appends to out without clearing it, so results from several objects can be gathered in one
    // vector.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = detail::ComponentCast<T>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        }
    }

    // Searches depth first, this object before its children and each child's whole subtree before
    // the next child. Without includeInactive, an inactive object ends the search of its entire
    // branch, since nothing below it can be active in the hierarchy.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children()) {
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    // Collects in the same depth-first order, appending to whatever out already holds.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents<T>(out);
        for (Transform* child : transform_.children()) {
            child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
        }
    }

    // Starts at this object, not its parent, and ignores active state, so the nearest match may
    // sit on an inactive ancestor.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Every callback bit (detail::CallbackBit) any component added to the object has had; a bit
    // not there means no component has that callback.
    unsigned componentCallbacks() const { return componentCallbacks_; }

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;

    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    // Recomputes activeInHierarchy for this subtree and delivers enable/disable callbacks.
    void RefreshActive();

    Scene* scene_;
    // Declared before components_, so components are destroyed first, while the transform still
    // exists.
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    // Cached result of activeSelf_ combined with the parent's own cached flag: a child with
    // activeSelf_ true under an inactive parent holds false. RefreshActive must run after either
    // input changes, or lookups read a stale value.
    bool activeInHierarchy_ = true;
    unsigned componentCallbacks_ = 0;
};

}  // namespace engine

namespace engine {
// Inline: game code asks for it many times a step.
inline Transform& Component::transform() const { return gameObject_->transform(); }
// These go through gameObject_, which Attach sets only after the component has been constructed,
// so a component's constructor must not call them; Awake is the earliest callback that can.
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
}  // namespace engine
