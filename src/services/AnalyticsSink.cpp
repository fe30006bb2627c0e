#include "services/AnalyticsSink.h"

#include <utility>

#include "platform/core/Debug.h"
#include "services/LumoAnalysisManager.h"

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
    if (sender) {
        if (!sender(eventName)) engine::Debug::LogError(LumoAnalysisManager::kNoInstanceError);
        return;
    }
    if (LumoAnalysisManager* manager = LumoAnalysisManager::instance()) manager->CustomEvent(eventName);
}

}  // namespace services
