/*
 * Connects the attribution SDK and passes ad impressions on to it. Awake publishes the component
 * and Start connects, which sets `instance`. Each forwarder then goes through Subscribe, which has
 * TenjinAdMobIntegration listen to the ad and sends every resulting JSON record to the handle.
 */
#include "services/TenjinSdkInitializer.h"

#include "platform/core/Debug.h"
#include "services/TenjinAdMobIntegration.h"

namespace services {

namespace {

using ListenFn = void (*)(const std::shared_ptr<engine::AdNetworkAd>&, const std::string&,
                          TenjinAdMobIntegration::Callback);

// The SDK's per-format subscription: a line naming the format, then a callback bound to the
// format's native handler, which logs the record and hands it to the native method.
void Subscribe(const std::shared_ptr<engine::AttributionHandle>& handle, const char* format, ListenFn listen,
               const std::shared_ptr<engine::AdNetworkAd>& ad, const std::string& adUnitId) {
    // Nothing is queued: an ad handed in before TenjinConnect has run is not subscribed later
    // unless the caller passes it again.
    if (!handle) return;  // not connected yet
    engine::Debug::Log(std::string("attribution: subscribing ") + format + " impressions");
    // The ad's handler must not keep the handle alive. Once the handle is gone, an impression is
    // still logged but no longer forwarded.
    std::weak_ptr<engine::AttributionHandle> weak = handle;
    // `format` is captured as a pointer, so it must outlive the ad's handler; the forwarders pass
    // literals.
    listen(ad, adUnitId, [weak, format](const std::string& json) {
        engine::Debug::Log(std::string("attribution: ") + format + " impression " + json);
        if (auto h = weak.lock()) h->eventAdImpressionAdMob(json);
    });
}

}  // namespace

// Published before Start connects, so a caller can find the component while `instance` is still
// null; Subscribe covers that gap.
void TenjinSdkInitializer::Awake() { initializer = this; }

void TenjinSdkInitializer::Start() { TenjinConnect(); }

// The handle comes first because the other steps are calls on it, and the store type is set before
// Connect.
void TenjinSdkInitializer::TenjinConnect() {
    instance = engine::AttributionSdk::getInstance(TenjinKey);
    instance->SetAppStoreType(engine::AppStoreType::googleplay);
    instance->Connect();
    instance->SubscribeMediationImpressions();
}

// Each line pairs a forwarder with its format name and listening method. The name appears only in
// log lines, while the method decides the failure prefix.
#define TENJIN_FORWARD(forwarder, format, op)                                                                   \
    void TenjinSdkInitializer::forwarder(const std::shared_ptr<engine::AdNetworkAd>& ad, const std::string& adUnitId) { \
        Subscribe(instance, format, &TenjinAdMobIntegration::op, ad, adUnitId);                                  \
    }
TENJIN_FORWARD(AdmobAppOpenSubscription, "AppOpen", ListenForAppOpenViewImpressions)
TENJIN_FORWARD(AdmobBannerSubscription, "BannerView", ListenForBannerViewImpressions)
TENJIN_FORWARD(AdmobAdaptiveBannerViewSubscription, "AdaptiveBannerView", ListenForAdaptiveBannerViewImpressions)
TENJIN_FORWARD(AdmobNativeAdSubscription, "NativeAd", ListenForNativeAdImpressions)
TENJIN_FORWARD(AdmobMRecSubscription, "MRecView", ListenForMRecViewImpressions)
TENJIN_FORWARD(AdmobInterstitialStaticSubscription, "InterstitialStatic", ListenForInterstitialAdStaticImpressions)
TENJIN_FORWARD(AdmobInterstitialVideoSubscription, "InterstitialVideo", ListenForInterstitialAdVideoImpressions)
TENJIN_FORWARD(AdmobRewardedSubscription, "Rewarded", ListenForRewardedAdImpressions)
TENJIN_FORWARD(AdmobRewardedInterstitialSubscription, "RewardedInterstitial", ListenForRewardedInterstitialAdImpressions)
#undef TENJIN_FORWARD

}  // namespace services
