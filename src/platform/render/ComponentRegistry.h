#pragma once
// The live, enabled instances of one component type, in the order they were enabled.
// Components add themselves in OnEnable and leave in OnDisable and their destructor, so the
// renderer never walks the scene graph and never sees a destroyed component.
#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class ComponentRegistry {
public:
    static void Add(T* item) {
        auto& list = Items();
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    static void Remove(T* item) { std::erase(Items(), item); }
    static const std::vector<T*>& All() { return Items(); }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace engine
