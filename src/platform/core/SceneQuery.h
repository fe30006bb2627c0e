#pragma once
// Looking things up across one scene's objects.
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace engine {

// The first component of type T on any object of `scene` (inactive ones included), in the
// order the objects were made; null when there is none.
template <class T>
T* FirstInScene(const Scene& scene) {
    for (const auto& object : scene.objects()) {
        if (T* found = object->template GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace engine
