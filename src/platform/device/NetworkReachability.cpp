/*
 * Converts reachability values to names and back. Parsing compares the text with
 * NetworkReachabilityName for each listed value, so spellings exist once, but a new enumerator
 * must join both the switch and the list.
 */
#include "platform/device/NetworkReachability.h"

namespace engine {

std::string_view NetworkReachabilityName(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable: return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    // Reached only by a number cast to the enum that matches no enumerator.
    return "NotReachable";
}

std::optional<NetworkReachability> ParseNetworkReachability(std::string_view name) {
    for (NetworkReachability r : {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
                                  NetworkReachability::ReachableViaLocalAreaNetwork}) {
        if (name == NetworkReachabilityName(r)) return r;
    }
    return std::nullopt;
}

}  // namespace engine
