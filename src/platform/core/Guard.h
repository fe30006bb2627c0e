#pragma once
// Runs a callback into game code; an exception is logged as an error and the caller goes on.
#include <exception>

#include "platform/core/Debug.h"

namespace engine::detail {

void LogCallbackFailure(const char* what, const char* reason);

template <class Fn>
void Guarded(const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        LogCallbackFailure(what, e.what());
    } catch (...) {
        LogCallbackFailure(what, "unknown exception");
    }
}

}  // namespace engine::detail
