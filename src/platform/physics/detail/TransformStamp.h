#pragma once
// A cheap fingerprint of a transform and its ancestors. It changes whenever any of them is
// moved or re-parented, so the world only recomputes poses of objects that game code touched.
#include <cstdint>

#include "platform/core/Transform.h"

namespace engine::detail {

// Walks from t up to (but not including) `stop`, or to the root.
inline std::uint64_t ChainStamp(const Transform& t, const Transform* stop = nullptr) {
    std::uint64_t h = 1469598103934665603ull;
    for (const Transform* p = &t; p && p != stop; p = p->parent()) {
        h ^= reinterpret_cast<std::uintptr_t>(p) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h ^= p->version() * 0xff51afd7ed558ccdull + (h << 6) + (h >> 2);
    }
    return h;
}

}  // namespace engine::detail
