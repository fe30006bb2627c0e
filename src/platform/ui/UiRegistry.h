#pragma once
// The live, enabled instances of one UI type, in the order they were enabled. Components add
// themselves in OnEnable and leave in OnDisable, so the UI never walks whole scenes.
#include <algorithm>
#include <vector>

#include "platform/core/Ref.h"

namespace engine {

template <class T>
class UiRegistry {
public:
    static void Add(T* item) {
        Remove(item);
        Items().push_back(Ref<T>(item));
    }
    static void Remove(T* item) {
        std::erase_if(Items(), [item](const Ref<T>& r) { return !r || r.get() == item; });
    }
    // Copies, so callers may enable and disable widgets while walking the list.
    static std::vector<T*> Live() {
        std::vector<T*> out;
        out.reserve(Items().size());
        for (const Ref<T>& r : Items()) {
            if (T* t = r.get(); t && !t->IsDestroying()) out.push_back(t);
        }
        return out;
    }

private:
    static std::vector<Ref<T>>& Items() {
        static std::vector<Ref<T>> items;
        return items;
    }
};

}  // namespace engine
