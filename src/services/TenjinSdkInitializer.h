#pragma once
// Connects the install-attribution SDK once at its scene's start and offers the ad-network
// managers one forwarder per ad format, through which each freshly loaded ad is subscribed for
// revenue forwarding. Its object survives scene loads, so `initializer` stays valid for callers
// in later scenes; callers that find it null (or not yet connected) skip the subscription.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sdk/AdImpression.h"
#include "platform/sdk/AttributionSdk.h"

namespace services {

class TenjinSdkInitializer : public engine::Component {
public:
    // The newest component; never cleared by the component itself.
    static inline engine::Ref<TenjinSdkInitializer> initializer;
    // The attribution key (configuration; never logged).
    static inline std::string TenjinKey;

    std::shared_ptr<engine::AttributionHandle> instance;  // Set by TenjinConnect

    void TenjinConnect();

    void AdmobAppOpenSubscription(const std::shared_ptr<engine::AdNetworkAd>& ad, const std::string& adUnitId);
    void AdmobBannerSubscription(const std::shared_ptr<engine::AdNetworkAd>& ad, const std::string& adUnitId);
    void AdmobAdaptiveBannerViewSubscription(const std::shared_ptr<engine::AdNetworkAd>& ad, const std::string& adUnitId);
    void AdmobNativeAdSubscription(const std::shared_ptr<engine::AdNetworkAd>& ad, const std::string& adUnitId);
    void AdmobMRecSubscription(const std::shared_ptr<engine::AdNetworkAd>& ad, const std::string& adUnitId);
    void AdmobInterstitialStaticSubscription(const std::shared_ptr<engine::AdNetworkAd>& ad, const std::string& adUnitId);
    void AdmobInterstitialVideoSubscription(const std::shared_ptr<engine::AdNetworkAd>& ad, const std::string& adUnitId);
    void AdmobRewardedSubscription(const std::shared_ptr<engine::AdNetworkAd>& ad, const std::string& adUnitId);
    void AdmobRewardedInterstitialSubscription(const std::shared_ptr<engine::AdNetworkAd>& ad, const std::string& adUnitId);

    void Awake() override;
    void Start() override;
};

}  // namespace services
