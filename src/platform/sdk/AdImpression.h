#pragma once
// What the ad SDK stand-ins report about money: the mediation SDK's impression record, which it
// also raises on `MediationRevenue::Paid` (where the attribution stand-in follows it), and the
// ad-network SDK's paid event with the response information of the ad that earned it.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Event.h"

namespace engine {

struct AdImpressionRecord {
    std::string adUnitIdentifier;
    std::string adFormat;
    std::string networkName;   // the ad network that served the ad
    double revenue = 0.0;      // US dollars
};

class MediationRevenue {
public:
    // Raised by the mediation SDK on the main loop for every paid impression.
    static inline StaticEvent<const AdImpressionRecord&> Paid;
};

enum class AdValuePrecision { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
std::string_view AdValuePrecisionName(AdValuePrecision precision);

struct AdValue {
    std::int64_t valueMicros = 0;  // millionths of the currency unit
    std::string currencyCode;
    AdValuePrecision precision = AdValuePrecision::Unknown;
};

struct AdResponseInfo {
    std::string responseId;
    std::string mediationAdapterClassName;
};

// An ad object of the ad-network SDK (banner view, app-open, interstitial, rewarded...): its paid
// event is raised on the SDK's own thread. Thread-safe.
class AdNetworkAd {
public:
    StaticEvent<const AdValue&> OnAdPaid;

    std::optional<AdResponseInfo> GetResponseInfo() const;
    void SetResponseInfo(std::optional<AdResponseInfo> info);
    // Stand-in for the SDK: raises OnAdPaid from a thread of its own and waits for the handlers.
    void DeliverPaidEvent(AdValue value);

private:
    mutable std::mutex mutex_;
    std::optional<AdResponseInfo> responseInfo_;
};

}  // namespace engine
