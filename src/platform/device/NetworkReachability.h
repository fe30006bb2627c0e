#pragma once
// How the device can reach the internet. The numbers are what game code compares against.
#include <optional>
#include <string_view>

namespace engine {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

std::string_view NetworkReachabilityName(NetworkReachability reachability);
// Accepts the enumerator names; anything else gives nothing.
std::optional<NetworkReachability> ParseNetworkReachability(std::string_view name);

}  // namespace engine
