#pragma once
// A cheap fingerprint of a transform and its ancestors: the latest of their change serials. It
// moves on whenever any of them is moved or re-parented, so the world only recomputes poses of
// objects that game code touched.
#include <algorithm>
#include <cstdint>

#include "platform/core/Transform.h"

namespace engine::detail {

// Walks from t up to (but not including) `stop`, or to the root.
inline std::uint64_t ChainStamp(const Transform& t, const Transform* stop = nullptr) {
    std::uint64_t latest = 0;
    for (const Transform* p = &t; p && p != stop; p = p->parent()) latest = std::max<std::uint64_t>(latest, p->changeSerial());
    return latest;
}

}  // namespace engine::detail
