#pragma once
// Base of the ads and analytics kit's components that exist once per process (T derives from
// GenericSingletonClass<T>). The first instance keeps its object across scene loads; a later
// one destroys its own object. Instance() gives the stored one, else the first active T in the
// loaded scenes, else a new object named after T (T::kTypeName).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace services {

template <class T>
class GenericSingletonClass : public engine::Component {
public:
    static T* Instance() {
        if (T* live = Live()) return live;
        if (T* found = FindActive()) {
            instance = found;
            return found;
        }
        // Adding the component runs its creation step at once, which registers it.
        T* made = engine::GameObject::Create(std::string(T::kTypeName))->template AddComponent<T>();
        instance = made;
        return made;
    }

    void Awake() override {
        engine::DontDestroyOnLoad(&gameObject());
        if (T* live = Live(); live && live != static_cast<T*>(this)) {
            engine::Destroy(&gameObject());
            return;
        }
        instance = static_cast<T*>(this);
    }

private:
    static T* Live() {
        T* t = instance.get();
        return t && !t->IsDestroying() ? t : nullptr;
    }
    // The first active T in the loaded scenes, in the order the objects were made.
    static T* FindActive() {
        engine::Engine* current = engine::Engine::Current();
        if (!current) return nullptr;
        for (engine::Scene* scene : current->loadedScenes()) {
            for (const auto& object : scene->objects()) {
                if (!object->activeInHierarchy()) continue;
                if (T* t = object->template GetComponent<T>(); t && t->enabled()) return t;
            }
        }
        return nullptr;
    }

    static inline engine::Ref<T> instance;
};

}  // namespace services
