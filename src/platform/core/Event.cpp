/*
 * Draws listener ids from one atomic counter starting at 1, shared by all threads, and logs
 * callback failures.
 */
#include "platform/core/Event.h"

#include <atomic>

#include <fmt/format.h>

namespace engine::detail {

ListenerId NextListenerId() {
    static std::atomic<ListenerId> next{1};
    return next++;
}

void LogCallbackFailure(const char* what, const char* reason) {
    Debug::LogError(fmt::format("Exception in {}: {}", what, reason));
}

}  // namespace engine::detail
