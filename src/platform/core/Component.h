#pragma once
// Behaviour attached to a game object. Callbacks run only while the component is enabled
// and its object is active in the hierarchy; see README.md for the order within a frame.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    inline Transform& transform() const;  // defined with GameObject
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Lifecycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics callbacks, delivered after the fixed step.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    // Window focus and minimise, as a phone reports focus and backgrounding.
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}

    // Lower runs earlier within each phase; ties keep creation order.
    virtual int ExecutionOrder() const { return 0; }
    // Which callbacks the concrete type overrides (detail::CallbackBit); all when unknown.
    unsigned overriddenCallbacks() const { return callbacks_; }

    // Routines: the body runs at once up to its first wait. They stop when this component
    // is destroyed or its object deactivated, not when the component is disabled.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    // Named delayed calls in scaled time. Several of one name may be pending.
    void Invoke(std::string name, float seconds, std::function<void()> action);
    void InvokeRepeating(std::string name, float seconds, float repeatRate, std::function<void()> action);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

private:
    friend class GameObject;
    friend class Engine;

    GameObject* gameObject_ = nullptr;
    unsigned callbacks_ = ~0u;       // which per-frame and physics callbacks the concrete type overrides
    unsigned long long serial_ = 0;  // creation order, the tie-break within an execution order
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // OnEnable delivered and OnDisable not yet
    int executionOrder_ = 0;
};

}  // namespace engine

// Template definitions need GameObject; it includes this header first.
#include "platform/core/GameObject.h"
