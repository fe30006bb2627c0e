/*
 * Keeps a banner's wanted state (visible, loaded, destroyed) apart from what is drawn, and lets
 * Refresh bring the two together. Show, Hide and Destroy change a flag and call Refresh; a
 * successful load sets its flag on the SDK thread and posts Refresh to the main loop. Show and
 * LoadAd may therefore come in either order. Events pass through Deliver, which checks for
 * destruction under a mutex.
 */
#include "platform/sdk/AdNetworkBannerView.h"

#include "platform/core/GameObject.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Prefab.h"
#include "platform/sdk/BannerAdView.h"
#include "platform/sdk/MediationSdk.h"

namespace engine {

namespace {

AdViewPosition Anchor(AdNetworkPosition position) {
    switch (position) {
        case AdNetworkPosition::Top: return AdViewPosition::TopCenter;
        case AdNetworkPosition::Bottom: return AdViewPosition::BottomCenter;
        case AdNetworkPosition::TopLeft: return AdViewPosition::TopLeft;
        case AdNetworkPosition::TopRight: return AdViewPosition::TopRight;
        case AdNetworkPosition::BottomLeft: return AdViewPosition::BottomLeft;
        case AdNetworkPosition::BottomRight: return AdViewPosition::BottomRight;
        case AdNetworkPosition::Center: return AdViewPosition::Centered;
    }
    return AdViewPosition::TopCenter;
}

constexpr const char* kNetworkName = "AdNetwork";

}  // namespace

std::shared_ptr<AdNetworkBannerView> AdNetworkBannerView::Create(std::string adUnitId, AdNetworkSize size,
                                                                 AdNetworkPosition position) {
    return std::shared_ptr<AdNetworkBannerView>(new AdNetworkBannerView(std::move(adUnitId), size, position));
}

AdNetworkBannerView::~AdNetworkBannerView() = default;

// The lock spans the check and the handlers, so Destroy cannot slip in between. A handler must not
// call Destroy on this view, as the mutex is not recursive.
template <class Fn>
void AdNetworkBannerView::Deliver(Fn&& raise) {
    std::lock_guard lock(deliverMutex_);
    if (destroyed_) return;
    raise();
}

void AdNetworkBannerView::LoadAd(const AdNetworkRequest& request) {
    if (destroyed_) return;
    request_ = request;
    // Numbers the load so that its answer can be recognised: if load 2 starts before load 1
    // answers, loads_ is 2 and answer 1 is dropped before it uses up a script.
    const int load = ++loads_;
    const bool wantsCollapsible = request.extras.count("collapsible") > 0;
    std::weak_ptr<AdNetworkBannerView> weak = weak_from_this();
    const double delay = AdNetworkSdk::FormatProfile(AdNetworkFormat::Banner).loadSeconds;
    AdNetworkSdk::RunOnSdkThread(delay, [weak, load, wantsCollapsible] {
        auto self = weak.lock();
        if (!self || self->loads_ != load) return;
        const AdNetworkLoadScript answer = AdNetworkSdk::DecideLoad(AdNetworkFormat::Banner);
        // A failure leaves loaded_ alone, so an ad loaded earlier stays drawn.
        if (!answer.fill) {
            AdNetworkError error{3, "com.adnetwork.ads", answer.errorMessage, std::nullopt};
            self->Deliver([&] { self->OnBannerAdLoadFailed.Invoke(error); });
            return;
        }
        self->SetResponseInfo(AdResponseInfo{"banner-" + std::to_string(AdNetworkSdk::NextCreativeSeed()), "AdNetworkAdapter"});
        // A scripted answer wins; otherwise the mere presence of the "collapsible" extra decides,
        // whatever its value.
        self->collapsible_ = answer.collapsible.value_or(wantsCollapsible);
        self->loaded_ = true;
        self->Deliver([&] { self->OnBannerAdLoaded.Invoke(); });
        // Drawing creates game objects, which belongs on the main loop. The view may be gone by
        // then, hence the weak pointer.
        MainThreadQueue::Post([weak] {
            if (auto view = weak.lock()) view->Refresh();
        });
    });
}

void AdNetworkBannerView::Show() {
    if (destroyed_) return;
    visible_ = true;
    Refresh();
}

void AdNetworkBannerView::Hide() {
    visible_ = false;
    Refresh();
}

void AdNetworkBannerView::Destroy() {
    {
        // The lock is released before Refresh, which then sees destroyed_ and removes the drawing.
        std::lock_guard lock(deliverMutex_);
        destroyed_ = true;
    }
    visible_ = false;
    Refresh();
}

std::string AdNetworkBannerView::ResponseInfoText() const {
    const auto info = GetResponseInfo();
    if (!info) return "none";
    return "Response id: " + info->responseId + ", Adapter: " + info->mediationAdapterClassName;
}

bool AdNetworkBannerView::drawn() const { return static_cast<bool>(drawing_); }

// Safe to call repeatedly: it creates or removes the drawing only when that differs from what the
// flags ask for.
void AdNetworkBannerView::Refresh() {
    const bool show = visible_ && loaded_ && !destroyed_;
    if (show && !drawing_) {
        // A height of 90 gives the strip, 250 or more the medium rectangle.
        drawing_ = BannerAdView::Show(size_.height >= 250, Anchor(position_), AdNetworkSdk::NextCreativeSeed(), kNetworkName);
        drawing_->gameObject().name = "AdNetworkBanner";
    }
    if (!show && drawing_) {
        // Qualified because the member Destroy would hide the free function.
        engine::Destroy(&drawing_->gameObject());
        drawing_ = nullptr;
    }
    // Hiding and showing again after load 1 finds paidFor_ already 1, so the same ad is not paid
    // for twice.
    if (show && paidFor_ != loads_) {
        paidFor_ = loads_;
        std::weak_ptr<AdNetworkBannerView> weak = weak_from_this();
        const AdValue value = AdNetworkSdk::PaidValue(AdNetworkFormat::Banner);
        AdNetworkSdk::RunOnSdkThread(0.0, [weak, value] {
            auto self = weak.lock();
            if (!self) return;
            self->Deliver([&] {
                self->OnAdImpressionRecorded.Invoke();
                self->OnAdPaid.Invoke(value);
            });
        });
    }
}

// Only raises the events, in the order of a real click; the drawing and the flags stay as they
// are.
void AdNetworkBannerView::SimulateExpandAndClose() {
    std::weak_ptr<AdNetworkBannerView> weak = weak_from_this();
    AdNetworkSdk::RunOnSdkThread(0.0, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->Deliver([&] {
            self->OnAdClicked.Invoke();
            self->OnAdFullScreenContentOpened.Invoke();
            self->OnAdFullScreenContentClosed.Invoke();
        });
    });
}

}  // namespace engine
