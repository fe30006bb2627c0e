#pragma once
// dynamic_cast from Component to T, remembered per concrete type. GetComponent runs every frame
// over objects with several components, and a failing dynamic_cast walks the class tree and
// compares type names as strings; where T sits in an object of a given concrete type never
// changes (no component type uses virtual bases), so one cast per concrete type answers all.
#include <array>
#include <cstddef>
#include <limits>
#include <typeinfo>

#include "platform/core/Component.h"

namespace engine::detail {

struct CastOffset {
    const std::type_info* type;
    std::ptrdiff_t offset;  // kNotA: the type is no T
};
inline constexpr std::ptrdiff_t kNotA = std::numeric_limits<std::ptrdiff_t>::min();
inline constexpr int kCastCacheSize = 32;

template <class T>
T* ComponentCast(Component* c) {
    // Per thread, so a query from another thread never races the main loop's.
    thread_local std::array<CastOffset, kCastCacheSize> known{};
    thread_local int count = 0;
    if (!c) return nullptr;
    const std::type_info* type = &typeid(*c);
    for (int i = 0; i < count; ++i) {
        if (known[static_cast<std::size_t>(i)].type != type) continue;
        const std::ptrdiff_t offset = known[static_cast<std::size_t>(i)].offset;
        return offset == kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }
    T* t = dynamic_cast<T*>(c);
    if (count < kCastCacheSize) {
        known[static_cast<std::size_t>(count++)] = {
            type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotA};
    }
    return t;
}

}  // namespace engine::detail
