#pragma once
// A headless engine with the ad-network stand-in answering at once, a live facade over a
// scripted mediation controller and the attribution component, for the ad-network managers.
// The SDK's answers come on its thread at its pump in the frame, so runs repeat exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFixture.h"
#include "ads/CountryChecker.h"
#include "platform/core/Application.h"
#include "platform/core/Prefab.h"
#include "platform/core/Debug.h"
#include "platform/core/WallClock.h"
#include "platform/sdk/AdNetworkSdk.h"
#include "platform/sdk/AnalyticsBackend.h"
#include "platform/sdk/AnalyticsEventStore.h"
#include "platform/sdk/AttributionSdk.h"
#include "services/TenjinSdkInitializer.h"

namespace adstest {

class AdNetworkFixture : public AdsFixture {
protected:
    AdNetworkFixture() {
        engine::AdNetworkSdk::Reset();
        engine::AnalyticsBackend::Shutdown();
        engine::AttributionSdk::Reset();
        CountryCheck::CountryChecker::russiaCountry = false;
        engine::MediationAdProfile profile;
        profile.initSeconds = 0.0;
        for (auto& f : profile.formats) f.loadSeconds = 0.0;
        profile.of(engine::MediationAdFormat::AppOpen).seconds = 4.0;
        engine::AdNetworkSdk::SetProfile(profile);
        engine::Application::SetHeadless(true);
        while (engine::Application::coveredInApp()) engine::Application::SetCoveredInApp(false);  // left by another test
        now_ = engine::WallTime{} + std::chrono::hours(24 * 365 * 50);
        engine::WallClock::SetSource([this] { return now_; });
        services::TenjinSdkInitializer::TenjinKey = "test-attribution-key";
        attribution_ = engine::GameObject::Create("TenjinSdkInitializer")->AddComponent<services::TenjinSdkInitializer>();
        Controller();
        Facade(false);
    }
    ~AdNetworkFixture() override {
        engine::AdNetworkSdk::Reset();
        engine::AttributionSdk::Reset();
        engine::AnalyticsBackend::Shutdown();
        engine::WallClock::SetSource(nullptr);
        engine::Application::SetHeadless(false);
        CountryCheck::CountryChecker::russiaCountry = false;
    }

    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_.Tick(kFrame);
    }
    // Frames until `done`, at most `limit` of them; false when it never came.
    bool FrameUntil(const std::function<bool()>& done, int limit = 20000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // Ad-network impressions attribution recorded in the event store (analytics.db).
    static int ForwardedImpressions() {
        int n = 0;
        for (const auto& e : engine::AnalyticsBackend::Store().Oldest(1000)) {
            if (e.source == "attribution" && e.name == "eventAdImpressionAdMob") ++n;
        }
        return n;
    }

    engine::WallTime now_;
    engine::LogCapture log_;
    services::TenjinSdkInitializer* attribution_ = nullptr;
};

}  // namespace adstest
