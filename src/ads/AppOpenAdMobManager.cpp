/*
 * Runs an app-open ad through a cycle of initialise, load, show and reload. Awake schedules the
 * SDK start-up, whose callback loads an ad; the first loaded ad may be shown straight away, later
 * ones wait for a return to the foreground, and closing or failing to show one triggers the next
 * load. SDK callbacks post to the main loop through OnMainLoop before they touch the manager, so
 * its fields change on one thread.
 */
#include "ads/AppOpenAdMobManager.h"

#include <fmt/format.h>

#include "ads/CountryChecker.h"
#include "platform/core/Debug.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Ref.h"
#include "platform/store/PlayerPrefs.h"
#include "services/TenjinSdkInitializer.h"

namespace {

// Read at each use, not cached: the country lookup answers some time after start-up and can close
// the gate mid-run.
bool GateClosed() { return CountryCheck::CountryChecker::russiaCountry; }

}  // namespace

void AppOpenAdMobManager::OnMainLoop(const Self& self, std::function<void(AppOpenAdMobManager&)> action) {
    engine::MainThreadQueue::Post([self, action = std::move(action)] {
        // Tested when the queue runs, not when posting, as the manager may be destroyed in
        // between.
        if (self) action(*self);
    });
}

void AppOpenAdMobManager::Awake() {
    // A gate already closed here leaves the listener unregistered; otherwise OnAppStateChanged
    // checks the gate again at each return to the foreground.
    if (!GateClosed()) {
        Self self(this);
        appStateListener_ = engine::AdNetworkSdk::AppStateChanged.AddListener([self](engine::AppState state) {
            OnMainLoop(self, [state](AppOpenAdMobManager& m) { m.OnAppStateChanged(state); });
        });
    }
    _adUnitId = adStatus == AdController::AdStatus::Live ? adUnitId : kTestAppOpenUnit;
    if (engine::PlayerPrefs::HasKey(kFirstRunKey)) {
        isFirstSession = false;
    } else {
        isFirstSession = true;
        // Written at once, so the next launch finds the key and counts as a later session.
        engine::PlayerPrefs::SetInt(kFirstRunKey, 1);
    }
    Invoke("StartInitilize", kInitDelay, [this] { StartInitilize(); });
}

// Actions still queued after this find their Self empty and do nothing.
void AppOpenAdMobManager::OnDestroy() {
    if (appStateListener_) engine::AdNetworkSdk::AppStateChanged.RemoveListener(appStateListener_);
    appStateListener_ = 0;
    if (appOpenAd) appOpenAd->Destroy();
    appOpenAd.reset();
}

bool AppOpenAdMobManager::IsAdAvailable() const {
    // An ad loaded at 10:00 counts until just before 14:00; at 14:00 exactly the strict comparison
    // fails.
    return appOpenAd && appOpenAd->CanShowAd() && engine::WallClock::Now() < expireTime;
}

void AppOpenAdMobManager::StartInitilize() {
    if (GateClosed()) return;
    Self self(this);
    engine::AdNetworkSdk::Initialize([self] {
        OnMainLoop(self, [](AppOpenAdMobManager& m) { m.LoadAppOpenAd(); });
    });
}

void AppOpenAdMobManager::LoadAppOpenAd() {
    // The old ad is released before the request, so none is available until OnLoadCompleted stores
    // the new one.
    if (appOpenAd) {
        appOpenAd->Destroy();
        appOpenAd.reset();
    }
    engine::Debug::Log("Loading the app open ad.");
    Self self(this);
    engine::AdNetworkAppOpenAd::Load(_adUnitId, engine::AdNetworkRequest{},
                                     [self](std::shared_ptr<engine::AdNetworkAppOpenAd> ad, std::optional<engine::AdNetworkError> error) {
                                         OnMainLoop(self, [ad, error](AppOpenAdMobManager& m) { m.OnLoadCompleted(ad, error); });
                                     });
}

void AppOpenAdMobManager::OnLoadCompleted(std::shared_ptr<engine::AdNetworkAppOpenAd> ad, std::optional<engine::AdNetworkError> error) {
    // An ad that comes with an error is refused too. No retry is made here, and appOpenAd stays
    // empty.
    if (!ad || error) {
        engine::Debug::Log("app open ad failed to load an ad : " + (error ? error->ToString() : std::string("no ad and no error")));
        return;
    }
    expireTime = engine::WallClock::Plus(engine::WallClock::Now(), kExpirySeconds);
    engine::Debug::Log("App open ad loaded with response : " + ad->ResponseInfoText());
    appOpenAd = ad;
    // Handlers first: the ad's events come on the SDK thread and must not find it unwatched.
    RegisterEventHandlers(ad);
    if (services::TenjinSdkInitializer* attribution = services::TenjinSdkInitializer::initializer.get()) {
        attribution->AdmobAppOpenSubscription(ad, adUnitId);
    }
    // Only the first load that succeeds may show its ad on arrival. The flag is cleared even when
    // the show is skipped, so with skipFirstSession on a first run the ad waits for a return to
    // the foreground.
    if (isFirstTime) {
        // The gate may have closed while the ad loaded.
        if (!(skipFirstSession && isFirstSession) && !GateClosed()) ShowAppOpenAd();
        isFirstTime = false;
    }
}

// Does not test the expiry itself: OnAppStateChanged does so through IsAdAvailable, and the call
// after loading has a new ad.
void AppOpenAdMobManager::ShowAppOpenAd() {
    if (!appOpenAd || !appOpenAd->CanShowAd()) {
        engine::Debug::LogError("Vosk App open ad is not ready yet.");
        return;
    }
    engine::Debug::Log(" Vosk Showing app open ad.");
    appOpenAd->Show();
}

void AppOpenAdMobManager::RegisterEventHandlers(const std::shared_ptr<engine::AdNetworkAppOpenAd>& ad) {
    // Logging handlers run on the SDK thread; the reloads go to the main loop.
    ad->OnAdPaid.AddListener([](const engine::AdValue& value) {
        engine::Debug::Log(fmt::format("App open ad paid {} {}.", value.valueMicros, value.currencyCode));
    });
    ad->OnAdImpressionRecorded.AddListener([] { engine::Debug::Log("App open ad recorded an impression."); });
    ad->OnAdClicked.AddListener([] { engine::Debug::Log("App open ad was clicked."); });
    ad->OnAdFullScreenContentOpened.AddListener([] { engine::Debug::Log("App open ad full screen content opened."); });
    ad->OnAdFullScreenContentClosed.AddListener([] { engine::Debug::Log("App open ad full screen content closed."); });
    ad->OnAdFullScreenContentFailed.AddListener([](const engine::AdNetworkError& error) {
        engine::Debug::LogError("App open ad failed to open full screen content with error : " + error.ToString());
    });
    Self self(this);
    ad->OnAdFullScreenContentClosed.AddListener([self] {
        OnMainLoop(self, [](AppOpenAdMobManager& m) {
            engine::Debug::Log("App open ad full screen content closed.");
            m.LoadAppOpenAd();
        });
    });
    ad->OnAdFullScreenContentFailed.AddListener([self](const engine::AdNetworkError& error) {
        // The error is copied into the posted action, since the reference may be gone by the time
        // the main loop runs it.
        OnMainLoop(self, [error](AppOpenAdMobManager& m) {
            engine::Debug::LogError("App open ad failed to open full screen content with error : " + error.ToString());
            m.LoadAppOpenAd();
        });
    });
}

void AppOpenAdMobManager::OnAppStateChanged(engine::AppState state) {
    engine::Debug::Log(std::string(" Vosk  App State changed to : ") + engine::AppStateName(state));
    if (state == engine::AppState::Foreground && !GateClosed() && IsAdAvailable()) ShowAppOpenAd();
}
