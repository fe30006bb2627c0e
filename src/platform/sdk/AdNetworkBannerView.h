#pragma once
// A banner view of the ad-network stand-in. Its events come on the SDK thread; after Destroy
// none arrives any more (a delivery in progress finishes first). Show, Hide, Destroy and the
// drawing run on the main loop; a shown, loaded view is drawn as a banner strip (or a medium
// rectangle for sizes that tall) and pays for each new ad it shows.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/sdk/AdImpression.h"
#include "platform/sdk/AdNetworkSdk.h"

namespace engine {

class BannerAdView;

class AdNetworkBannerView : public AdNetworkAd, public std::enable_shared_from_this<AdNetworkBannerView> {
public:
    static std::shared_ptr<AdNetworkBannerView> Create(std::string adUnitId, AdNetworkSize size, AdNetworkPosition position);
    ~AdNetworkBannerView();

    StaticEvent<> OnBannerAdLoaded;
    StaticEvent<const AdNetworkError&> OnBannerAdLoadFailed;
    StaticEvent<> OnAdFullScreenContentOpened;
    StaticEvent<> OnAdFullScreenContentClosed;
    StaticEvent<> OnAdImpressionRecorded;
    StaticEvent<> OnAdClicked;

    void LoadAd(const AdNetworkRequest& request);
    void Show();
    void Hide();
    void Destroy();
    // Whether the loaded ad is a collapsible one.
    bool IsCollapsible() const { return collapsible_; }

    const std::string& adUnitId() const { return adUnitId_; }
    AdNetworkSize size() const { return size_; }
    AdNetworkPosition position() const { return position_; }
    bool destroyed() const { return destroyed_; }
    // Main loop: drawn on screen now.
    bool drawn() const;
    const AdNetworkRequest& lastRequest() const { return request_; }
    std::string ResponseInfoText() const;

    // Tests and scripts: a click that opens the ad's full-screen content, and its close.
    void SimulateExpandAndClose();

private:
    AdNetworkBannerView(std::string adUnitId, AdNetworkSize size, AdNetworkPosition position)
        : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}
    // Raises `event` on the SDK thread unless the view was destroyed meanwhile.
    template <class Fn>
    void Deliver(Fn&& raise);
    void Refresh();  // main loop

    std::string adUnitId_;
    AdNetworkSize size_;
    AdNetworkPosition position_;
    AdNetworkRequest request_;
    std::mutex deliverMutex_;
    std::atomic<bool> destroyed_{false};
    std::atomic<bool> loaded_{false};
    std::atomic<bool> collapsible_{false};
    std::atomic<int> loads_{0};  // the answer of an older load is dropped
    bool visible_ = false;       // main loop
    int paidFor_ = 0;            // main loop: the load whose ad has been paid for
    Ref<BannerAdView> drawing_;
};

}  // namespace engine
