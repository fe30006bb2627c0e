/*
 * Hands out the current time from a replaceable source, falling back to the system clock while
 * none is set.
 */
#include "platform/core/WallClock.h"

#include <utility>

namespace engine {
namespace {

std::function<WallTime()>& Source() {
    static std::function<WallTime()> source;
    return source;
}

}  // namespace

WallTime WallClock::Now() {
    const auto& source = Source();
    return source ? source() : std::chrono::system_clock::now();
}

void WallClock::SetSource(std::function<WallTime()> source) { Source() = std::move(source); }

}  // namespace engine
