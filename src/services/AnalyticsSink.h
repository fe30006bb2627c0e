#pragma once
// The road from game code to the analytics manager for name-only events: game code only ever
// calls CustomEvent, which goes to the live LumoAnalysisManager (tests may put a sender of their
// own in its place). With no live manager a send costs one error line and the event is
// dropped, never queued.
#include <functional>
#include <string>

namespace services {

class AnalyticsSink {
public:
    // Hands one event to the live manager; returns false when that manager is gone.
    using Sender = std::function<bool(const std::string& eventName)>;

    // A sender replaces the manager (tests); an empty one restores the manager.
    static void SetSender(Sender sender);
    // A sender is set or a manager is live (asked without the missing-manager line).
    static bool HasSender();

    // Sends through the sender or the live manager, else logs the missing-manager error.
    static void CustomEvent(const std::string& eventName);
};

}  // namespace services
