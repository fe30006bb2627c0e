/*
 * Runs an app-open ad from load to close. Load and the events go through AdNetworkSdk's schedule,
 * while Show works on the main loop and puts up the full-screen view. Each event reaches the ad
 * through a weak pointer and then Deliver, so a released or destroyed ad raises nothing. The view
 * on screen and the time scale to restore are shared by all ads here, which works because Show
 * refuses to cover another ad.
 */
#include "platform/sdk/AdNetworkAppOpenAd.h"

#include <algorithm>

#include "platform/core/MainThreadQueue.h"
#include "platform/core/Time.h"
#include "platform/sdk/FullScreenAdView.h"
#include "platform/sdk/MediationSdk.h"

namespace engine {

namespace {

Ref<FullScreenAdView> showing;
float timeScaleToRestore = 1.0f;

}  // namespace

void AdNetworkAppOpenAd::Load(const std::string& adUnitId, const AdNetworkRequest&, LoadCallback callback) {
    const double delay = AdNetworkSdk::FormatProfile(AdNetworkFormat::AppOpen).loadSeconds;
    AdNetworkSdk::RunOnSdkThread(delay, [adUnitId, callback = std::move(callback)] {
        // Decided before the callback check, so a load without a callback still uses up a scripted
        // answer.
        const AdNetworkLoadScript answer = AdNetworkSdk::DecideLoad(AdNetworkFormat::AppOpen);
        if (!callback) return;
        if (!answer.fill) {
            callback(nullptr, AdNetworkError{3, "com.adnetwork.ads", answer.errorMessage, std::nullopt});
            return;
        }
        // The constructor is private, which rules out make_shared; the shared_ptr must exist
        // before Show can use weak_from_this.
        std::shared_ptr<AdNetworkAppOpenAd> ad(new AdNetworkAppOpenAd(adUnitId));
        ad->SetResponseInfo(AdResponseInfo{"app-open-" + std::to_string(AdNetworkSdk::NextCreativeSeed()), "AdNetworkAdapter"});
        callback(ad, std::nullopt);
    });
}

AdNetworkAppOpenAd::~AdNetworkAppOpenAd() = default;

// Handlers run with deliverMutex_ held, and it is not recursive: a handler must not call Destroy
// on its own ad.
template <class Fn>
void AdNetworkAppOpenAd::Deliver(Fn&& raise) {
    std::lock_guard lock(deliverMutex_);
    if (destroyed_) return;
    raise();
}

std::string AdNetworkAppOpenAd::ResponseInfoText() const {
    const auto info = GetResponseInfo();
    if (!info) return "none";
    return "Response id: " + info->responseId + ", Adapter: " + info->mediationAdapterClassName;
}

FullScreenAdView* AdNetworkAppOpenAd::Showing() { return showing.get(); }

void AdNetworkAppOpenAd::Show() {
    std::weak_ptr<AdNetworkAppOpenAd> weak = weak_from_this();
    auto later = [weak](auto raise) {
        AdNetworkSdk::RunOnSdkThread(0.0, [weak, raise] {
            if (auto self = weak.lock()) self->Deliver([&] { raise(*self); });
        });
    };
    const MediationFormatProfile p = AdNetworkSdk::FormatProfile(AdNetworkFormat::AppOpen);
    // Never over another full-screen ad, its own network's or the mediation SDK's.
    const bool covered = showing || MediationSdk::ShowingFullScreenAd();
    if (!CanShowAd() || covered || !p.displayError.empty()) {
        const std::string why = !CanShowAd() ? "The ad has already been shown." : covered ? "Another ad is showing." : p.displayError;
        later([why](AdNetworkAppOpenAd& ad) { ad.OnAdFullScreenContentFailed.Invoke(AdNetworkError{1, "com.adnetwork.ads", why, ad.GetResponseInfo()}); });
        return;
    }
    // Set only after the refusals, so an ad turned away because another was showing can be tried
    // again.
    shown_ = true;
    // The game's time stands still behind the ad, as it would behind an activity on a phone.
    timeScaleToRestore = Time::timeScale();
    Time::SetTimeScale(0.0f);
    FullScreenAdSpec spec;
    spec.formatName = "App open";
    spec.networkName = "AdNetwork";
    spec.creativeSeed = AdNetworkSdk::NextCreativeSeed();
    spec.seconds = p.seconds;
    // The close button cannot come later than the end: 5 s on a 3 s ad becomes 3 s.
    spec.closeAfterSeconds = std::min(p.closeAfterSeconds, p.seconds);
    spec.onClicked = [later] { later([](AdNetworkAppOpenAd& ad) { ad.OnAdClicked.Invoke(); }); };
    // Restoring time and clearing showing do not depend on the ad object, so the game resumes even
    // if the ad was released or destroyed while on screen.
    spec.onClosed = [later] {
        Time::SetTimeScale(timeScaleToRestore);
        showing = nullptr;
        later([](AdNetworkAppOpenAd& ad) { ad.OnAdFullScreenContentClosed.Invoke(); });
    };
    showing = FullScreenAdView::Show(std::move(spec));
    const AdValue value = AdNetworkSdk::PaidValue(AdNetworkFormat::AppOpen);
    // One delivery for all three keeps them in this order, with nothing else from this ad between
    // them.
    later([value](AdNetworkAppOpenAd& ad) {
        ad.OnAdFullScreenContentOpened.Invoke();
        ad.OnAdImpressionRecorded.Invoke();
        ad.OnAdPaid.Invoke(value);
    });
}

void AdNetworkAppOpenAd::Destroy() {
    std::lock_guard lock(deliverMutex_);
    destroyed_ = true;
}

}  // namespace engine
