#pragma once
// The second ad network's banner, shown in place of the mediation banner: it initialises the
// network's SDK at start, requests a banner of the configured size, hides the mediation banner
// while its own is loaded, falls back to the mediation banner "Banner" when a load fails and
// retries 64 s (scaled) later. SDK callbacks only queue work; the queue is drained each frame.
#include <memory>
#include <string>

#include "ads/ActionQueue.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sdk/AdNetworkBannerView.h"

class LumoAdmob : public engine::Component {
public:
    enum class BannerType {
        SimpleBanner = 0,
        MediumRectangleBanner = 1,
        IABBanner = 2,
        leaderBoardBanner = 3,
        AnchoredBannerAutoHeight = 4,
        AnchoredBannerCustomHeight = 5,
    };
    static constexpr float kRetrySeconds = 64.0f;       // Wait before a failed banner loads again (scaled s)
    static constexpr const char* kFallbackPlacement = "Banner";
    static constexpr const char* kTestBannerUnit = "adnetwork-test-banner";

    // The newest manager; cleared when it goes.
    static inline engine::Ref<LumoAdmob> instance;

    std::string bannerID;                 // Ad-unit id (configuration)
    bool useBanner = false;               // Request a banner once the SDK is ready
    bool useTestID = false;               // Use the network's test unit instead
    bool showBannerOnIntialization = true;  // Show each banner that loads
    engine::AdNetworkPosition bannerPosition = engine::AdNetworkPosition::Top;
    int bannerSize = static_cast<int>(BannerType::SimpleBanner);  // a BannerType value
    bool isCollapsible = false;           // Ask for a collapsible banner
    int anchoredBannerHeight = 0;         // Height of type 5 (density-independent units)

    std::shared_ptr<engine::AdNetworkBannerView> bannerView;

    void EnqueueOnMainThread(std::function<void()> action);
    void LoadBanner();
    void ShowBanner();
    void HideBanner();
    void ShowMaxBanner();
    void HideMaxBanner();
    void SetSize(const std::string& text);
    void SetHeight(const std::string& text);
    void CollapsibleToggle(bool on);
    static int GetBannerHeightDp(int desiredDp);
    static float ConvertPixelsToDp(float px);
    // The size a request with the current settings asks for.
    engine::AdNetworkSize RequestedSize() const;

    std::size_t pendingActions() const { return mainThreadQueue_->size(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void RequestBanner();
    void OnLoaded(const std::shared_ptr<engine::AdNetworkBannerView>& view);
    void OnLoadFailed(const std::shared_ptr<engine::AdNetworkBannerView>& view, const engine::AdNetworkError& error);
    void OnFullScreenClosed(const std::shared_ptr<engine::AdNetworkBannerView>& view);
    engine::Routine RetryLater();
    bool IsCurrent(const std::shared_ptr<engine::AdNetworkBannerView>& view) const { return view && view == bannerView; }

    std::shared_ptr<ActionQueue> mainThreadQueue_ = std::make_shared<ActionQueue>();
};
