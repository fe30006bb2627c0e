#pragma once
// Whether the player has allowed a runtime permission (notifications and the like).
#include <optional>
#include <string_view>

namespace engine {

enum class PermissionState { Granted, Denied };

std::string_view PermissionStateName(PermissionState state);
// "granted" or "denied"; anything else gives nothing.
std::optional<PermissionState> ParsePermissionState(std::string_view name);

}  // namespace engine
