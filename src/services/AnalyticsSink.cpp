/*
 * Routes name-only events to a replacement sender when one is set, otherwise to the live manager.
 */
#include "services/AnalyticsSink.h"

#include <utility>

#include "platform/core/Debug.h"
#include "services/LumoAnalysisManager.h"

namespace services {

namespace {

// A function-local static is built on first use, so a sender can be set even during static
// initialisation elsewhere.
AnalyticsSink::Sender& CurrentSender() {
    static AnalyticsSink::Sender sender;
    return sender;
}

}  // namespace

void AnalyticsSink::SetSender(Sender sender) { CurrentSender() = std::move(sender); }

bool AnalyticsSink::HasSender() {
    if (CurrentSender()) return true;
    // Reads the stored reference directly, since instance() would log when no manager is live.
    const LumoAnalysisManager* manager = LumoAnalysisManager::Instance.get();
    return manager && !manager->IsDestroying();
}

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
