#pragma once
// Weak handle to a scene object or component. Reads as null once the target is destroyed
// (at the end of the frame that destroyed it), so stored references never dangle.
#include <cstddef>
#include <type_traits>

#include "platform/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) {
        Reset(other.get());
    }

    Ref& operator=(T* target) {
        Reset(target);
        return *this;
    }

    T* get() const { return handle_.alive() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Cast to a derived or sibling type; null when the target is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    void Reset(T* target = nullptr) {
        ptr_ = target;
        handle_ = target ? static_cast<const Object*>(target)->Handle() : ObjectHandle{};
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    ObjectHandle handle_;
};

}  // namespace engine
