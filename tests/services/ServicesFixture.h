/*
 * Gives each test a running engine and puts the process-wide services into a known state around
 * it. The constructor resets the static stores and configures the back end, a test then starts a
 * manager and ticks frames by hand, and the events that were sent are read back from the back
 * end's store. Those services outlive a single fixture, so the destructor cleans up again for
 * whichever test comes next.
 */
#pragma once
// A headless engine with the analytics back end keeping events in memory, for the services.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/SystemInfo.h"
#include "platform/sdk/AnalyticsBackend.h"
#include "platform/sdk/AnalyticsEventStore.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/RemoteConfigService.h"
#include "platform/store/PlayerPrefs.h"
#include "services/AdControllerLink.h"
#include "services/AnalyticsSink.h"
#include "services/LumoAnalysisManager.h"
#include "services/LumoRemoteConfig.h"

namespace servicestest {

inline constexpr double kFrame = 1.0 / 60.0;

// Counts the start-ups and fetched maps the analytics manager hands the ad layer.
class FakeAdController : public services::AdControllerLink {
public:
    int starts = 0;
    // Gets one entry per completed fetch, so a test can check how often the values came as well as
    // what they were.
    std::vector<engine::RemoteConfigValues> fetched;
    void StartAdController() override { ++starts; }
    void OnFirebaseCompleteFetching(const engine::RemoteConfigValues& values) override { fetched.push_back(values); }
};

// One stored event, read back.
struct Sent {
    std::string source;
    std::string name;
    // The ordered kind keeps the parameters in the order in which they were stored.
    nlohmann::ordered_json params;
};

class ServicesFixture : public ::testing::Test {
protected:
    using Manager = services::LumoAnalysisManager;
    using Answer = engine::AnalyticsBackendSettings::Answer;

    // The engine_ member is built before this body runs and destroyed after the destructor's body,
    // so the resets at both ends happen while the engine exists.
    ServicesFixture() {
        engine::PlayerPrefs::Close();
        engine::SystemInfo::Reset();
        services::LumoRemoteConfig::ResetToDefaults();
        services::AnalyticsSink::SetSender(nullptr);
        Configure(Answer::AvailableAtOnce);
        // Drops any source an earlier test configured; a test that fetches has to configure its
        // own.
        engine::RemoteConfigService::Shutdown();
    }
    ~ServicesFixture() override {
        engine::RemoteConfigService::Shutdown();
        engine::AnalyticsBackend::Shutdown();
        engine::AttributionSdk::Reset();
        services::LumoRemoteConfig::ResetToDefaults();
        engine::Debug::SetFilterLevel(engine::LogLevel::Warning);
        engine::SystemInfo::Reset();
        engine::PlayerPrefs::Close();
    }

    void Configure(Answer answer) {
        engine::AnalyticsBackendSettings settings;
        settings.dependencies = answer;
        engine::AnalyticsBackend::Configure(settings);
    }

    // The manager on the ad controller's object, started (its first frame has run).
    Manager& StartManager(bool withController = true) {
        engine::GameObject* object = engine::GameObject::Create("AdController");
        if (withController) {
            controller_ = object->AddComponent<FakeAdController>();
            services::AdControllerLink::instance = controller_;
        }
        manager_ = object->AddComponent<Manager>();
        // Must be set before Tick, which runs the manager's first frame.
        if (withController) manager_->adController = controller_;
        Tick();
        return *manager_;
    }

    void Tick(int frames = 1) {
        // Each pass is a sixtieth of a second of game time, so Tick(60) plays one second without
        // waiting for it.
        for (int i = 0; i < frames; ++i) engine_.Tick(kFrame);
    }

    static std::vector<Sent> Stored() {
        std::vector<Sent> out;
        // Reads at most the 1000 oldest events; a test that stores more will not see the later
        // ones.
        for (const auto& e : engine::AnalyticsBackend::Store().Oldest(1000)) {
            // Parsing throws on text that is not JSON, so a badly stored event fails the test.
            out.push_back({e.source, e.name, nlohmann::ordered_json::parse(e.params)});
        }
        return out;
    }
    static std::vector<std::string> StoredNames(const std::string& source = "backend") {
        std::vector<std::string> names;
        for (const auto& e : Stored()) {
            if (e.source == source) names.push_back(e.name);
        }
        return names;
    }

    engine::Engine engine_;
    Manager* manager_ = nullptr;
    FakeAdController* controller_ = nullptr;
};

}  // namespace servicestest
