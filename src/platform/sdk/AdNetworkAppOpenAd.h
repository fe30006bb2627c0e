#pragma once
// An app-open ad of the ad-network stand-in: loaded with a completion on the SDK thread, shown
// once over the whole game (FullScreenAdView) with the game's time held meanwhile, its events
// on the SDK thread. The game is not paused around it: the process stays in the foreground, so
// it sets off no app-state change and no resume offer of the mediation SDK.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/sdk/AdImpression.h"
#include "platform/sdk/AdNetworkSdk.h"

namespace engine {

class FullScreenAdView;

class AdNetworkAppOpenAd : public AdNetworkAd, public std::enable_shared_from_this<AdNetworkAppOpenAd> {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AdNetworkAppOpenAd> ad, std::optional<AdNetworkError> error)>;
    // `callback` runs on the SDK thread with the ad, or with no ad and the error.
    static void Load(const std::string& adUnitId, const AdNetworkRequest& request, LoadCallback callback);
    ~AdNetworkAppOpenAd();

    StaticEvent<> OnAdFullScreenContentOpened;
    StaticEvent<> OnAdFullScreenContentClosed;
    StaticEvent<const AdNetworkError&> OnAdFullScreenContentFailed;
    StaticEvent<> OnAdImpressionRecorded;
    StaticEvent<> OnAdClicked;

    // Main loop. An app-open ad shows once.
    bool CanShowAd() const { return !shown_ && !destroyed_; }
    void Show();
    void Destroy();
    std::string ResponseInfoText() const;
    const std::string& adUnitId() const { return adUnitId_; }
    bool destroyed() const { return destroyed_; }

    // The full-screen ad on screen from this network, or null (tests and scripts).
    static FullScreenAdView* Showing();

private:
    explicit AdNetworkAppOpenAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
    template <class Fn>
    void Deliver(Fn&& raise);

    std::string adUnitId_;
    std::mutex deliverMutex_;
    std::atomic<bool> destroyed_{false};
    bool shown_ = false;  // main loop
};

}  // namespace engine
