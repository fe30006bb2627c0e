/*
 * Turns a permission state into its word and back; the match is exact lower case, so "Granted"
 * parses to nothing.
 */
#include "platform/device/PermissionState.h"

namespace engine {

std::string_view PermissionStateName(PermissionState state) {
    return state == PermissionState::Granted ? "granted" : "denied";
}

std::optional<PermissionState> ParsePermissionState(std::string_view name) {
    if (name == "granted") return PermissionState::Granted;
    if (name == "denied") return PermissionState::Denied;
    return std::nullopt;
}

}  // namespace engine
