/*
 * Keeps an ad's response details behind a mutex, so one thread can set them while another reads,
 * and raises the paid event from a short-lived thread.
 */
#include "platform/sdk/AdImpression.h"

#include <thread>

namespace engine {

std::string_view AdValuePrecisionName(AdValuePrecision precision) {
    switch (precision) {
        case AdValuePrecision::Unknown: return "Unknown";
        case AdValuePrecision::Estimated: return "Estimated";
        case AdValuePrecision::PublisherProvided: return "PublisherProvided";
        case AdValuePrecision::Precise: return "Precise";
    }
    return "Unknown";
}

std::optional<AdResponseInfo> AdNetworkAd::GetResponseInfo() const {
    std::lock_guard lock(mutex_);
    return responseInfo_;
}

void AdNetworkAd::SetResponseInfo(std::optional<AdResponseInfo> info) {
    std::lock_guard lock(mutex_);
    responseInfo_ = std::move(info);
}

// The join keeps the captured this valid, but a handler that waits for the calling thread would
// deadlock.
void AdNetworkAd::DeliverPaidEvent(AdValue value) {
    std::thread([this, value = std::move(value)] { OnAdPaid.Invoke(value); }).join();
}

}  // namespace engine
