#pragma once
// The road from game code to the analytics manager for name-only events. The manager installs
// its send when it starts; game code only ever calls CustomEvent. With no live manager a send
// costs one error line and the event is dropped, never queued.
#include <functional>
#include <string>

namespace services {

class AnalyticsSink {
public:
    // Hands one event to the live manager; returns false when that manager is gone.
    using Sender = std::function<bool(const std::string& eventName)>;

    // An empty sender means no manager.
    static void SetSender(Sender sender);
    static bool HasSender();

    // Sends through the live manager, or logs the missing-manager error and drops the event.
    static void CustomEvent(const std::string& eventName);
};

}  // namespace services
