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
        Fill(out);
        return out;
    }
    // Calls fn on each of Live(), taken before the first call, in a list kept for the next walk
    // (the UI walks some registries every frame). A walk started inside another gets its own.
    template <class Fn>
    static void ForEachLive(Fn&& fn) {
        std::vector<T*> nested;
        std::vector<T*>& list = Walking() ? nested : Kept();
        Fill(list);
        struct Walk {
            bool outer;
            ~Walk() {
                if (outer) Walking() = false;
            }
        } walk{!Walking()};
        Walking() = true;
        for (T* t : list) fn(t);
    }

private:
    static void Fill(std::vector<T*>& out) {
        out.clear();
        out.reserve(Items().size());
        for (const Ref<T>& r : Items()) {
            if (T* t = r.get(); t && !t->IsDestroying()) out.push_back(t);
        }
    }
    static std::vector<T*>& Kept() {
        static std::vector<T*> kept;
        return kept;
    }
    static bool& Walking() {
        static bool walking = false;
        return walking;
    }
    static std::vector<Ref<T>>& Items() {
        static std::vector<Ref<T>> items;
        return items;
    }
};

}  // namespace engine
