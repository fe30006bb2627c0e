#pragma once
// The second ad network's app-open ad: loaded shortly after creation and shown at once (not on
// the installation's first run when `skipFirstSession` says so), then shown on each return to
// the foreground while it is less than 4 hours old. A new ad loads only after a close or a
// failed show. Every SDK callback is handed to the main loop before it acts.
#include <memory>
#include <string>

#include "ads/AdController.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/WallClock.h"
#include "platform/sdk/AdNetworkAppOpenAd.h"
#include "platform/sdk/AdNetworkSdk.h"

class AppOpenAdMobManager : public engine::Component {
public:
    static constexpr const char* kTestAppOpenUnit = "adnetwork-test-app-open";
    static constexpr const char* kFirstRunKey = "AdmobOpenAds";
    static constexpr double kExpirySeconds = 4.0 * 3600.0;  // An ad older than this is not shown (s)
    static constexpr float kInitDelay = 0.25f;               // Creation to start-up (scaled s)

    AdController::AdStatus adStatus = AdController::AdStatus::Test;
    std::string adUnitId = kTestAppOpenUnit;  // The configured unit (configuration)
    std::string _adUnitId;                    // The unit loaded
    bool skipFirstSession = false;            // Not on the installation's first run

    std::shared_ptr<engine::AdNetworkAppOpenAd> appOpenAd;
    engine::WallTime expireTime = engine::WallClock::Zero();
    bool isFirstTime = true;
    bool isFirstSession = false;

    bool IsAdAvailable() const;
    void StartInitilize();
    void LoadAppOpenAd();
    void ShowAppOpenAd();
    void OnAppStateChanged(engine::AppState state);
    void RegisterEventHandlers(const std::shared_ptr<engine::AdNetworkAppOpenAd>& ad);

    void Awake() override;
    void OnDestroy() override;

private:
    void OnLoadCompleted(std::shared_ptr<engine::AdNetworkAppOpenAd> ad, std::optional<engine::AdNetworkError> error);
    using Self = engine::Ref<AppOpenAdMobManager>;
    // Any thread: runs `action` on the main loop if the manager still lives. `self` is made on
    // the main loop beforehand.
    static void OnMainLoop(const Self& self, std::function<void(AppOpenAdMobManager&)> action);

    engine::ListenerId appStateListener_ = 0;  // 0 while not added
};
