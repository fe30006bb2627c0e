#pragma once
// A headless game process for scene tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/PlatformModules.h"
#include "platform/sdk/AdNetworkSdk.h"
#include "scenes/SceneRegistry.h"

namespace scenetest {

// A game process: the engine with the modules the app installs, the settings store on a
// folder, and one of the registered scenes. Destroying it is the process ending.
class GameProcess {
public:
    GameProcess(const std::filesystem::path& dataDir, const char* scene) {
        engine::PlayerPrefs::Close();
        engine::Input::Reset();
        engine::EventSystem::Reset();
        EXPECT_TRUE(engine::PlayerPrefs::Open(dataDir));
        engine_ = std::make_unique<engine::Engine>();
        engine::InstallPlatformModules(*engine_, false, engine::LaunchOptions{});  // as a headless run
        engine::SceneManager::ClearRegistry();
        scenes::RegisterAll();
        EXPECT_TRUE(engine::SceneManager::LoadScene(scene));
        Tick(3);
    }
    ~GameProcess() {
        engine_.reset();
        engine::Input::Reset();
        engine::EventSystem::Reset();
        engine::AudioSystem::Close();
        engine::PlayerPrefs::Close();
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->Tick(kFrame);
    }
    // Runs frames until `done`, feeding `each` before every frame; false when time ran out.
    bool RunUntil(const std::function<bool()>& done, double seconds, const std::function<void()>& each = {}) {
        const int frames = static_cast<int>(seconds / kFrame);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            if (each) each();
            Tick();
        }
        return done();
    }

    static constexpr double kFrame = 1.0 / 60.0;

    // With no ad configuration the second network still serves its test app-open unit, which
    // covers the splash and stops the game's time until it is closed. Flows that are not about
    // ads launch without it: its first load answers no fill, and a failed load is not retried.
    static void WithoutNetworkAppOpenAd() {
        engine::AdNetworkLoadScript noFill;
        noFill.fill = false;
        engine::AdNetworkSdk::ScriptNextLoad(engine::AdNetworkFormat::AppOpen, noFill);
    }

private:
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace scenetest
