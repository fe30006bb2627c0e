#pragma once
// Shows or hides scene content a component refers to but may lack: a reference that is not set,
// or whose object is gone, is skipped.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {

inline void SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

inline void SetShown(const Ref<GameObject>& object, bool shown) { SetShown(object.get(), shown); }

inline void SetShown(const std::vector<Ref<GameObject>>& objects, bool shown) {
    for (const Ref<GameObject>& object : objects) SetShown(object, shown);
}

}  // namespace engine
