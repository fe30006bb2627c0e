#include "services/AnalyticsSink.h"

#include <utility>

#include "platform/core/Debug.h"

namespace services {

namespace {

AnalyticsSink::Sender& CurrentSender() {
    static AnalyticsSink::Sender sender;
    return sender;
}

}  // namespace

void AnalyticsSink::SetSender(Sender sender) { CurrentSender() = std::move(sender); }

bool AnalyticsSink::HasSender() { return static_cast<bool>(CurrentSender()); }

void AnalyticsSink::CustomEvent(const std::string& eventName) {
    // Copied so a sender that replaces itself while sending stays alive for the call.
    const Sender sender = CurrentSender();
    if (sender && sender(eventName)) return;
    engine::Debug::LogError(
        "LumoAnalysisManager instance is null. Make sure the instance is initialized before accessing it.");
}

}  // namespace services
