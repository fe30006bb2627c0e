/*
 * Gives components their enable switch and forwards routines and delayed calls to the running
 * engine, passing this component as the owner. Engine::Instance() aborts when no engine exists, so
 * those calls need one, while SetEnabled also works without.
 */
#include "platform/core/Component.h"

#include <exception>

#include <fmt/format.h>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace engine {

Component::~Component() = default;

const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(std::string_view t) const { return gameObject_->tag == t; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !IsDestroying() && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The first call outdates the cached runnable flags of the passes; the second makes RunStarts
    // scan again.
    Engine::RunStateChanged();
    if (Engine* engine = Engine::Current()) engine->StructureChanged();
    // Before Awake only the flag is recorded; EndConstruction reads it when deciding on OnEnable.
    if (!awoken_ || IsDestroying() || !gameObject_->activeInHierarchy()) return;
    try {
        if (enabled && !enableNotified_) {
            // Set before the callback, so an OnEnable that disables its own component gets the
            // matching OnDisable at once.
            enableNotified_ = true;
            OnEnable();
        } else if (!enabled && enableNotified_) {
            enableNotified_ = false;
            OnDisable();
        }
    } catch (const std::exception& e) {
        Debug::LogError(fmt::format("Exception in {}: {}", enabled ? "OnEnable" : "OnDisable", e.what()));
    }
}

Coroutine Component::StartCoroutine(Routine routine) { return Engine::Instance().StartRoutine(*this, std::move(routine)); }

void Component::StopCoroutine(const Coroutine& routine) {
    // Only flagged here: the routine may be the one running now, and RunRoutines destroys its
    // frame later.
    if (auto s = routine.state(); s && s->owner == this) s->stopped = true;
}

void Component::StopAllCoroutines() { Engine::Instance().StopRoutines(this); }

void Component::Invoke(std::string name, float seconds, std::function<void()> action) {
    // A negative repeat marks a call that fires once.
    Engine::Instance().AddInvoke(*this, std::move(name), seconds, -1.0, std::move(action));
}

void Component::InvokeRepeating(std::string name, float seconds, float repeatRate, std::function<void()> action) {
    Engine::Instance().AddInvoke(*this, std::move(name), seconds, repeatRate, std::move(action));
}

void Component::CancelInvoke(std::string_view name) {
    // The engine takes a pointer to a string, where null stands for every name.
    std::string key(name);
    Engine::Instance().CancelInvokes(this, &key);
}

void Component::CancelInvoke() { Engine::Instance().CancelInvokes(this, nullptr); }

bool Component::IsInvoking(std::string_view name) const {
    std::string key(name);
    return Engine::Instance().HasInvoke(this, &key);
}

bool Component::IsInvoking() const { return Engine::Instance().HasInvoke(this, nullptr); }

}  // namespace engine
