/*
 * Starts the analytics back end and routes events to it or to the engine's own analytics. Start
 * hooks the ad controller to OnFirebaseInitialized, then runs StartBackend, which sets consent,
 * checks dependencies and raises that event whether or not the check succeeded. sendAnalytics
 * turns true only when the back end is available, and the send methods return at once until then.
 * Past that gate, analyticsType decides which kind of ad event goes out, while CustomEvent ignores
 * it. Push listeners are tracked by id so that OnDestroy can take them off.
 */
#include "services/LumoAnalysisManager.h"

#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/device/SystemInfo.h"
#include "services/AnalyticsEvents.h"

namespace services {

namespace {

// Push texts come from outside: keep each on one log line.
std::string OneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // The cast matters where char is signed: the UTF-8 byte 0xC3 would read as -61, fall below
        // 0x20 and be blanked, breaking accented letters. Each replaced byte becomes one space, so
        // the length stays the same.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    }
    return out;
}

}  // namespace

LumoAnalysisManager* LumoAnalysisManager::instance() {
    // A manager already being destroyed counts as absent, so callers can get null and must test
    // for it.
    if (LumoAnalysisManager* live = Instance.get(); live && !live->IsDestroying()) return live;
    engine::Debug::LogError(kNoInstanceError);
    return nullptr;
}

void LumoAnalysisManager::Awake() {
    // A second live manager removes its whole game object, not just this component, and leaves
    // Instance alone. If the earlier one is already being destroyed, this one takes its place.
    if (LumoAnalysisManager* live = Instance.get(); live && live != this && !live->IsDestroying()) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void LumoAnalysisManager::Start() {
    // Added before the routine starts: StartBackend can reach its Invoke without suspending, for
    // instance when SetConsent throws, and a listener added later would miss it.
    OnFirebaseInitialized.AddListener([this] {
        if (adController) {
            adController->StartAdController();
        } else {
            engine::Debug::LogWarning("LumoAnalysisManager has no ad controller to start");
        }
    });
    StartCoroutine(StartBackend());
    SetupPluginRemoteData();
}

void LumoAnalysisManager::OnDestroy() {
    // An id of 0 means not registered, so a component whose start-up never got that far removes
    // nothing.
    if (tokenListener_) engine::AnalyticsBackend::TokenReceived.RemoveListener(tokenListener_);
    if (messageListener_) engine::AnalyticsBackend::MessageReceived.RemoveListener(messageListener_);
    tokenListener_ = messageListener_ = 0;
}

engine::Routine LumoAnalysisManager::StartBackend() {
    try {
        // Consent is handed over first, before the dependency check and before the default
        // instance is touched.
        engine::AnalyticsBackend::SetConsent({{engine::ConsentType::AdUserData, consentAdUserData},
                                              {engine::ConsentType::AnalyticsStorage, consentAnalyticsStorage},
                                              {engine::ConsentType::AdPersonalization, consentAdPersonalization},
                                              {engine::ConsentType::AdStorage, consentAdStorage}});
        engine::Debug::Log("Checking Dependencies");
        engine::SdkTask<engine::DependencyStatus> check = engine::AnalyticsBackend::CheckAndFixDependenciesAsync();
        co_await check.operation();
        engine::AnalyticsBackend::SetCrashlyticsCollectionEnabled(true);
        // A check that did not complete leaves through the catch below, with sendAnalytics still
        // false.
        if (!check.IsCompleted()) throw std::runtime_error(check.error());
        if (check.result() != engine::DependencyStatus::Available) {
            engine::Debug::Log("=================> Firebase Initialization Failed =================>");
        } else {
            engine::AnalyticsBackend::DefaultInstance();
            // Set only on this path, so after a failed check the sends stay switched off while the
            // ad start-up still runs.
            sendAnalytics = true;
            // The stored ids prevent a second registration on the same component. Both handlers
            // are static, so the listeners carry no pointer to this manager.
            if (!tokenListener_) tokenListener_ = engine::AnalyticsBackend::TokenReceived.AddListener(OnTokenReceived);
            if (!messageListener_) {
                messageListener_ = engine::AnalyticsBackend::MessageReceived.AddListener(OnMessageReceived);
            }
            engine::Debug::Log("=================> Firebase Initialized Successfully =================>");
        }
    } catch (...) {
        // Whatever went wrong, the ad start-up below must still run.
    }
    OnFirebaseInitialized.Invoke();
}

void LumoAnalysisManager::CustomEvent(std::string_view eventName) {
    if (!sendAnalytics) return;
    // A standard exception from the back end ends as a log line and does not reach the calling
    // game code.
    try {
        engine::Debug::Log(fmt::format("Lumo_Firebase_{}", eventName));
        engine::AnalyticsBackend::LogEvent(eventName);
    } catch (const std::exception& e) {
        engine::Debug::Log(e.what());
    }
}

void LumoAnalysisManager::AdAnalysis(BannerAdTypes adType) {
    if (!sendAnalytics) return;
    switch (adType) {
        case BannerAdTypes::BANNER: return AdAnalysis(std::string("ad_banner"));
        case BannerAdTypes::ADAPTIVE: return AdAnalysis(std::string("ad_adaptive_banner"));
        case BannerAdTypes::NATIVE: return AdAnalysis(std::string("ad_native"));
        default: return;  // IDLE_NATIVE and anything else report nothing
    }
}

void LumoAnalysisManager::AdAnalysis(AdType adType) {
    if (!sendAnalytics) return;
    // The reported text does not always follow the enum name: NO_AD is sent as "ad_no_reward" and
    // OPEN_AD as "ad_app_open", so look for the text in reports.
    switch (adType) {
        case AdType::STATIC: return AdAnalysis(std::string("ad_static"));
        case AdType::INTERSTITIAL: return AdAnalysis(std::string("ad_interstitial"));
        case AdType::REWARDED: return AdAnalysis(std::string("ad_rewarded"));
        case AdType::REWARDED_INTERSTITIAL: return AdAnalysis(std::string("ad_rewarded_interstitial"));
        case AdType::NO_AD: return AdAnalysis(std::string("ad_no_reward"));
        case AdType::OPEN_AD: return AdAnalysis(std::string("ad_app_open"));
        case AdType::OPEN_AD_MAX: return AdAnalysis(std::string("ad_app_open_max"));
        case AdType::INTERSTITIAL_LIMITED: return AdAnalysis(std::string("ad_limited_interstitial"));
        default: return;
    }
}

void LumoAnalysisManager::AdAnalysis(const std::string& adType) {
    if (!sendAnalytics) return;
    if (analyticsType == AnalyticsType::NONE) {
        engine::Debug::Log("No analytics sent");
        return;
    }
    // Only ENGINE gets past here; FIREBASE, FACEBOOK and the combined setting send no ad-kind
    // event.
    if (analyticsType != AnalyticsType::ENGINE) return;
    // The app version is the parameter name and the ad text its value: a banner in version 1.2 is
    // sent as "1.2" = "ad_banner".
    engine::EngineAnalytics::CustomEvent(analytics_events::AdsAnalysis,
                                         {{engine::SystemInfo::applicationVersion(), adType}});
}

void LumoAnalysisManager::PaidAdAnalytics(std::string_view, const engine::AdImpressionRecord& adInfo) {
    if (!sendAnalytics) return;
    if (analyticsType == AnalyticsType::NONE) {
        engine::Debug::Log("No analytics sent");
        return;
    }
    // The reverse of the ad-kind events: only FIREBASE sends paid impressions, so the default
    // ENGINE setting sends none.
    if (analyticsType != AnalyticsType::FIREBASE) return;
    // Revenue is passed on unconverted beside a fixed "USD", so the record must already hold
    // dollars.
    const std::vector<engine::AnalyticsParameter> parameters = {
        {"ad_platform", adPlatformName},         {"ad_source", adInfo.networkName},
        {"ad_unit_name", adInfo.adUnitIdentifier}, {"ad_format", adInfo.adFormat},
        {"value", adInfo.revenue},               {"currency", std::string("USD")},
    };
    engine::AnalyticsBackend::LogEvent(analytics_events::AdImpression, parameters);
    engine::Debug::Log(fmt::format("ad_impression {} {} {} {}", adInfo.networkName, adInfo.adFormat,
                                   adInfo.adUnitIdentifier, adInfo.revenue));
}

void LumoAnalysisManager::OnTokenReceived(const std::string&) {
    engine::Debug::Log("Received Registration Token");  // the token itself is never logged
}

void LumoAnalysisManager::OnMessageReceived(const engine::PushMessage& message) {
    engine::Debug::Log("Received a new message");
    if (message.notification) {
        engine::Debug::Log("Title: " + OneLine(message.notification->title));
        engine::Debug::Log("Body: " + OneLine(message.notification->body));
    }
    if (!message.data.empty()) {
        engine::Debug::Log("Message data:");
        for (const auto& [key, value] : message.data) engine::Debug::Log(OneLine(key) + ": " + OneLine(value));
    }
}

}  // namespace services
