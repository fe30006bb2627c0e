/*
 * Turns an ad's paid events into JSON records for a callback. The public methods, one per ad
 * format, differ only in the log prefix they pass to Listen, which adds the handler. On each event
 * the handler combines the ad unit id given at subscription, the event's value and the ad's
 * current response info.
 */
#include "services/TenjinAdMobIntegration.h"

#include <exception>

#include "platform/core/Debug.h"
#include "services/AdMobImpressionDataToJSON.h"

namespace services {

// A null ad is ignored. `failurePrefix` is kept as a bare pointer for as long as the handler
// lives, so it must point to text that lasts, such as the literals below.
void TenjinAdMobIntegration::Listen(const std::shared_ptr<engine::AdNetworkAd>& ad, const std::string& adUnitId,
                                    Callback callback, const char* failurePrefix) {
    if (!ad) return;
    // The handler holds the ad weakly: it lives in the ad's own handler list.
    std::weak_ptr<engine::AdNetworkAd> weakAd = ad;
    ad->OnAdPaid.AddListener([weakAd, adUnitId, callback = std::move(callback), failurePrefix](const engine::AdValue& value) {
        // The lock keeps the ad alive while its response info is read; if the ad is already gone,
        // the event is dropped.
        const auto subscribed = weakAd.lock();
        if (!subscribed) return;
        const std::optional<engine::AdResponseInfo> info = subscribed->GetResponseInfo();
        if (!info) return;  // dropped without a line
        // The callback runs inside the try as well, so a standard exception it throws is logged
        // here and does not reach the code that raised the event.
        try {
            AdMobImpressionDataToJSON record;
            record.ad_unit_id = adUnitId;
            record.value_micros = value.valueMicros;
            record.currency_code = value.currencyCode;
            record.response_id = info->responseId;
            record.precision_type = std::string(engine::AdValuePrecisionName(value.precision));
            record.mediation_adapter_class_name = info->mediationAdapterClassName;
            const std::string json = record.ToJson();
            if (callback) callback(json);
        } catch (const std::exception& e) {
            engine::Debug::Log(std::string(failurePrefix) + e.what());
        }
    });
}

// Defines one public method per format. A new format needs its declaration in the class and a line
// here.
#define TENJIN_LISTEN(op, prefix)                                                                              \
    void TenjinAdMobIntegration::op(const std::shared_ptr<engine::AdNetworkAd>& ad, const std::string& adUnitId, \
                                    Callback callback) {                                                       \
        Listen(ad, adUnitId, std::move(callback), prefix);                                                     \
    }
// Each prefix ends in a space because the exception text is appended directly. Both banner kinds
// share one prefix, so their failures look alike in the log.
TENJIN_LISTEN(ListenForAppOpenViewImpressions, "error parsing appOpen impression ")
TENJIN_LISTEN(ListenForBannerViewImpressions, "error parsing bannerView impression ")
TENJIN_LISTEN(ListenForAdaptiveBannerViewImpressions, "error parsing bannerView impression ")
TENJIN_LISTEN(ListenForNativeAdImpressions, "error parsing nativeAd impression ")
TENJIN_LISTEN(ListenForMRecViewImpressions, "error parsing mrecView impression ")
TENJIN_LISTEN(ListenForInterstitialAdStaticImpressions, "error parsing interstitialAd static impression ")
TENJIN_LISTEN(ListenForInterstitialAdVideoImpressions, "error parsing interstitialAd video impression ")
TENJIN_LISTEN(ListenForRewardedAdImpressions, "error parsing rewardedAd impression ")
TENJIN_LISTEN(ListenForRewardedInterstitialAdImpressions, "error parsing rewardedInterstitialAd impression ")
#undef TENJIN_LISTEN

}  // namespace services
