#pragma once
// Subscribes ad-network ads for revenue forwarding: each call adds one paid-event handler that
// turns every paid event into an AdMobImpressionDataToJSON text for `callback`. The handler runs
// on the ad-network SDK's thread and reads only its own subscription and the event. An ad
// subscribed twice forwards each paid event twice.
#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/AdImpression.h"

namespace services {

class TenjinAdMobIntegration {
public:
    using Callback = std::function<void(const std::string& json)>;

    static void ListenForAppOpenViewImpressions(const std::shared_ptr<engine::AdNetworkAd>& ad, const std::string& adUnitId, Callback callback);
    static void ListenForBannerViewImpressions(const std::shared_ptr<engine::AdNetworkAd>& ad, const std::string& adUnitId, Callback callback);
    static void ListenForAdaptiveBannerViewImpressions(const std::shared_ptr<engine::AdNetworkAd>& ad, const std::string& adUnitId, Callback callback);
    static void ListenForNativeAdImpressions(const std::shared_ptr<engine::AdNetworkAd>& ad, const std::string& adUnitId, Callback callback);
    static void ListenForMRecViewImpressions(const std::shared_ptr<engine::AdNetworkAd>& ad, const std::string& adUnitId, Callback callback);
    static void ListenForInterstitialAdStaticImpressions(const std::shared_ptr<engine::AdNetworkAd>& ad, const std::string& adUnitId, Callback callback);
    static void ListenForInterstitialAdVideoImpressions(const std::shared_ptr<engine::AdNetworkAd>& ad, const std::string& adUnitId, Callback callback);
    static void ListenForRewardedAdImpressions(const std::shared_ptr<engine::AdNetworkAd>& ad, const std::string& adUnitId, Callback callback);
    static void ListenForRewardedInterstitialAdImpressions(const std::shared_ptr<engine::AdNetworkAd>& ad, const std::string& adUnitId, Callback callback);

    // The shared body: `failurePrefix` starts the log line of a failed forward.
    static void Listen(const std::shared_ptr<engine::AdNetworkAd>& ad, const std::string& adUnitId, Callback callback,
                       const char* failurePrefix);
};

}  // namespace services
