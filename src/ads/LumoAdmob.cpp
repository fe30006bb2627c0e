/*
 * Runs one banner view from SDK start through request, load or failure to destruction. Calls that
 * load, show or hide the banner, and the load, failure and closing events, become actions in
 * mainThreadQueue_, which Update drains, so bannerView is replaced in queued work and not inside
 * an SDK callback. RequestBanner builds a view, makes it current, attaches its handlers and then
 * loads it; queued events of a view that is no longer current do nothing. A failed load, or a
 * plain answer to a collapsible request, leads back to LoadBanner with the settings of that
 * moment.
 */
#include "ads/LumoAdmob.h"

#include <cfenv>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "ads/AdsManager.h"
#include "ads/CountryChecker.h"
#include "platform/core/Debug.h"
#include "platform/device/SystemInfo.h"
#include "platform/sdk/AdNetworkSdk.h"
#include "services/TenjinSdkInitializer.h"

namespace {

using engine::AdNetworkSize;

// Accepts text that is one whole int and nothing else: "12px", " 5", "+5" and values too large for
// int all fail. out is written on success alone, so a caller's old value survives bad text.
bool ParseInt(const std::string& text, int& out) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return false;
    out = value;
    return true;
}

// A density that is zero, negative or not finite becomes 1, so scaling by it never divides by zero
// or yields NaN.
float Density() {
    const float d = engine::SystemInfo::density();
    return d > 0.0f && std::isfinite(d) ? d : 1.0f;
}

bool GateClosed() { return CountryCheck::CountryChecker::russiaCountry; }

}  // namespace

void LumoAdmob::Awake() { instance = this; }

void LumoAdmob::Start() {
    // The test unit overwrites the configured id itself, before initialization begins, because
    // RequestBanner reads bannerID and knows nothing of the flag.
    if (useTestID) bannerID = kTestBannerUnit;
    std::weak_ptr<ActionQueue> queue = mainThreadQueue_;
    engine::AdNetworkSdk::Initialize([queue, this] {
        auto q = queue.lock();
        if (!q) return;  // the manager is gone
        q->Enqueue([this] {
            engine::Debug::Log("Ad network initialized");
            // The gate is read when this action runs, not when Start does. LoadBanner queues once
            // more, and RequestBanner then reads the gate again.
            if (useBanner && !GateClosed()) LoadBanner();
        });
    });
}

void LumoAdmob::Update() { mainThreadQueue_->Drain(); }

void LumoAdmob::OnDestroy() {
    if (bannerView) bannerView->Destroy();
    bannerView.reset();
    // A newer manager's Awake may already have taken instance over; clearing it unconditionally
    // would drop that newer one.
    if (instance.get() == this) instance = nullptr;
}

void LumoAdmob::EnqueueOnMainThread(std::function<void()> action) { mainThreadQueue_->Enqueue(std::move(action)); }

void LumoAdmob::LoadBanner() {
    EnqueueOnMainThread([this] { RequestBanner(); });
}

// The view is looked up when the action runs, so this acts on whichever banner is current by then
// and does nothing when there is none.
void LumoAdmob::ShowBanner() {
    EnqueueOnMainThread([this] {
        if (bannerView) bannerView->Show();
    });
}

void LumoAdmob::HideBanner() {
    EnqueueOnMainThread([this] {
        if (bannerView) bannerView->Hide();
    });
}

void LumoAdmob::ShowMaxBanner() {
    if (AdsManager* facade = AdsManager::instance.get()) facade->ShowMaxBanner(kFallbackPlacement);
}

void LumoAdmob::HideMaxBanner() {
    if (AdsManager* facade = AdsManager::instance.get()) facade->HideMaxBanner();
}

// New settings count from the next request on; the existing banner keeps its size. "3" selects the
// leaderboard, while "abc" leaves the old value in place.
void LumoAdmob::SetSize(const std::string& text) { ParseInt(text, bannerSize); }
void LumoAdmob::SetHeight(const std::string& text) { ParseInt(text, anchoredBannerHeight); }
void LumoAdmob::CollapsibleToggle(bool on) { isCollapsible = on; }

// At density 2.5, 50 gives 125, and 25 gives 62.5, which rounds to 62.
int LumoAdmob::GetBannerHeightDp(int desiredDp) {
    // Half to even, as the default rounding mode does.
    return static_cast<int>(std::nearbyint(static_cast<double>(desiredDp) * Density()));
}

float LumoAdmob::ConvertPixelsToDp(float px) { return px / Density(); }

// A collapsible request takes the standard banner size whatever bannerSize holds. A number outside
// 0 to 5, which SetSize lets through, matches no case and ends at the last return.
AdNetworkSize LumoAdmob::RequestedSize() const {
    if (isCollapsible) return AdNetworkSize::Banner();
    switch (static_cast<BannerType>(bannerSize)) {
        case BannerType::SimpleBanner: return AdNetworkSize::Banner();
        case BannerType::MediumRectangleBanner: return AdNetworkSize::MediumRectangle();
        case BannerType::IABBanner: return AdNetworkSize::IABBanner();
        case BannerType::leaderBoardBanner: return AdNetworkSize::Leaderboard();
        case BannerType::AnchoredBannerAutoHeight: return AdNetworkSize::AnchoredAdaptiveFullWidth();
        case BannerType::AnchoredBannerCustomHeight: {
            AdNetworkSize size = AdNetworkSize::AnchoredAdaptiveFullWidth();
            const int height = GetBannerHeightDp(anchoredBannerHeight);
            // A banner of no height shows nothing; keep the network's own height then.
            if (height > 0) size.height = height;
            else engine::Debug::LogWarning(fmt::format("Banner height {} is not above 0; using the adaptive height", height));
            size.adaptive = false;
            return size;
        }
    }
    return AdNetworkSize::Banner();
}

void LumoAdmob::RequestBanner() {
    // The old view goes before the gate is read, so a closed gate also takes down the banner that
    // was there.
    if (bannerView) {
        bannerView->Destroy();
        bannerView.reset();
    }
    // The gate may have closed after the SDK started; a closed gate asks for nothing more.
    if (GateClosed()) {
        engine::Debug::Log("Country gate is set: no banner is requested");
        return;
    }
    auto view = engine::AdNetworkBannerView::Create(bannerID, RequestedSize(), bannerPosition);
    // Must be set before the load: the queued handlers compare their view with bannerView and
    // would drop the events of this one.
    bannerView = view;

    if (services::TenjinSdkInitializer* attribution = services::TenjinSdkInitializer::initializer.get()) {
        const auto type = static_cast<BannerType>(bannerSize);
        if (type == BannerType::SimpleBanner) attribution->AdmobBannerSubscription(view, bannerID);
        else if (type == BannerType::AnchoredBannerAutoHeight || type == BannerType::AnchoredBannerCustomHeight)
            attribution->AdmobAdaptiveBannerViewSubscription(view, bannerID);
    }

    // Each handler holds the view weakly and the queue weakly: a view replaced or a manager
    // gone drops what its events would have done.
    std::weak_ptr<ActionQueue> queue = mainThreadQueue_;
    std::weak_ptr<engine::AdNetworkBannerView> weak = view;
    auto enqueue = [queue](std::function<void()> action) {
        if (auto q = queue.lock()) q->Enqueue(std::move(action));
    };
    view->OnBannerAdLoaded.AddListener([enqueue, weak, this] {
        enqueue([weak, this] { OnLoaded(weak.lock()); });
    });
    // The error is copied into the action, because the action runs after the callback has returned
    // and its reference may no longer be valid.
    view->OnBannerAdLoadFailed.AddListener([enqueue, weak, this](const engine::AdNetworkError& error) {
        enqueue([weak, error, this] { OnLoadFailed(weak.lock(), error); });
    });
    view->OnAdFullScreenContentClosed.AddListener([enqueue, weak, this] {
        enqueue([weak, this] { OnFullScreenClosed(weak.lock()); });
    });
    // The paid, impression, click and opened handlers touch no manager state, so they log directly
    // without the queue.
    view->OnAdPaid.AddListener([](const engine::AdValue& value) {
        engine::Debug::Log(fmt::format("Banner view paid {} {}.", value.valueMicros, value.currencyCode));
    });
    view->OnAdImpressionRecorded.AddListener([] { engine::Debug::Log("Banner view recorded an impression."); });
    view->OnAdClicked.AddListener([] { engine::Debug::Log("Banner view was clicked."); });
    view->OnAdFullScreenContentOpened.AddListener([] { engine::Debug::Log("Banner view full screen content opened."); });

    engine::AdNetworkRequest request;
    if (isCollapsible) request.extras["collapsible"] = "bottom";
    // Loading comes last so that no event can arrive before its listener is attached.
    view->LoadAd(request);
}

void LumoAdmob::OnLoaded(const std::shared_ptr<engine::AdNetworkBannerView>& view) {
    // A view already released locks to null and fails this test just as a replaced one does, so
    // the calls on view below never meet null.
    if (!IsCurrent(view)) return;
    HideMaxBanner();
    engine::Debug::Log("Banner view loaded an ad with response : " + view->ResponseInfoText());
    engine::Debug::Log(view->IsCollapsible() ? "Banner is collapsible." : "Banner is not collapsible.");
    if (isCollapsible && !view->IsCollapsible()) {
        // Cleared before the reload so that the next request is a plain one of the configured
        // size; left set, each plain answer would cause yet another request.
        isCollapsible = false;
        LoadBanner();
    }
    if (showBannerOnIntialization) ShowBanner();
}

void LumoAdmob::OnLoadFailed(const std::shared_ptr<engine::AdNetworkBannerView>& view, const engine::AdNetworkError& error) {
    if (!IsCurrent(view)) return;
    StartCoroutine(RetryLater());
    // The mediation banner fills the gap until a later load succeeds and OnLoaded hides it again.
    ShowMaxBanner();
    engine::Debug::Log(fmt::format("Banner view failed to load an ad, loading again in {} seconds", kRetrySeconds));
    std::string line = fmt::format("Load error code: {}, domain: {}, message: {}", error.code, error.domain, error.message);
    if (error.responseInfo) line += ", adapter: " + error.responseInfo->mediationAdapterClassName;
    line += ", response info: " + error.ToString();
    engine::Debug::Log(line);
}

void LumoAdmob::OnFullScreenClosed(const std::shared_ptr<engine::AdNetworkBannerView>& view) {
    if (!IsCurrent(view)) return;
    engine::Debug::Log("Banner view full screen content closed.");
    if (isCollapsible) {
        // After the full screen content of a collapsible banner closes, a plain banner replaces
        // it, and later requests stay plain until the flag is set again.
        isCollapsible = false;
        LoadBanner();
    }
}

// Goes back through the queue, so the retry uses the id, size and gate in force after the wait.
// Each further failure starts another wait, with no limit on attempts.
engine::Routine LumoAdmob::RetryLater() {
    co_await engine::WaitForSeconds(kRetrySeconds);
    LoadBanner();
}
