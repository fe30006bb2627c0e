#include "platform/app/GameApp.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "platform/app/GameConfig.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/app/InputScript.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/PlatformModules.h"
#include "platform/app/SdkServices.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/QuotedText.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/core/SceneManager.h"
#include "platform/device/SystemInfo.h"
#include "platform/math/Random.h"
#include "platform/store/DataFolder.h"
#include "platform/store/PlayerPrefs.h"

namespace engine {

namespace {

int Fail(const std::string& message) { return PrintError(message); }

std::string KnownScenes() {
    std::string names;
    for (const SceneEntry& e : SceneManager::Registered()) {
        if (!names.empty()) names += ", ";
        names += e.name;
    }
    return names;
}

// The scene named on the command line, else build index 0, else the first registered.
const SceneEntry* StartScene(const std::string& name) {
    if (!name.empty()) return SceneManager::Find(name);
    if (const SceneEntry* first = SceneManager::Find(0)) return first;
    const auto& all = SceneManager::Registered();
    return all.empty() ? nullptr : &all.front();
}

}  // namespace

int RunGame(int argc, char** argv, const GameSetup& setup) {
    LaunchOptions options;
    if (int code = ParseCommandLine(argc, argv, options); code >= 0) return code;

    Debug::ChooseFilterLevel(options.logLevel);
    DataFolder::SetOverride(options.dataDir);
    std::filesystem::path dataFolder = DataFolder::Path();
    Debug::SetLogFile(dataFolder / "bikegame.log");

    std::string error;
    std::filesystem::path configPath = options.config.empty() ? GameConfig::DefaultPath() : std::filesystem::path(options.config);
    if (!GameConfig::Load(configPath, error)) return Fail(error);
    if (!ConfigureAdProfile(error)) return Fail(fmt::format("config file {} {}", Quoted(configPath.string()), error));
    if (!LoadDeviceProfile(options.deviceProfile, error)) return Fail(error);

    if (setup.registerScenes) setup.registerScenes();
    const SceneEntry* start = StartScene(options.scene);
    if (!start) {
        return Fail(options.scene.empty() ? "no scenes are registered"
                                          : fmt::format("unknown scene {} (known: {})", Quoted(options.scene), KnownScenes()));
    }

    std::optional<InputScriptPlayer> script;
    if (!options.inputFile.empty()) {
        InputScript parsed;
        if (!InputScript::Load(options.inputFile, IsKnownKeyName, parsed, error)) return Fail(error);
        script.emplace(std::move(parsed), ScriptSink());
    }

    // The settings and analytics stores open while the window and its GL context are made:
    // neither needs the other, and the driver's start dwarfs both.
    std::thread stores([&] {
        PlayerPrefs::Open(dataFolder);
        StartSdkServices(dataFolder, configPath);
    });
    auto seed = options.seed.value_or(static_cast<std::uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    Random::InitState(seed);

    bool windowed = !options.headless;
    if (windowed && !WindowAvailable(options, error)) {
        std::fprintf(stderr, "%s; running headless\n", error.c_str());
        windowed = false;
    }
    stores.join();
    Application::SetHeadless(!windowed);
    if (!windowed) {
        // Ad caps run on the wall clock; a headless run's clock follows its own real time from
        // a fixed date, so runs repeat however fast they go.
        WallClock::SetSource([] {
            return WallClock::Plus(WallTime{std::chrono::seconds(1767225600)}, Time::unscaledTimeAsDouble());
        });
    }
    Application::SetDebugKeysEnabled(options.debugKeys);

    int code = 0;
    {
        Engine engine;
        InstallPlatformModules(engine, windowed, options);
        SceneManager::LoadScene(start->buildIndex);
        // The start scene lands at the end of this frame, before the renderer is added: the
        // first frame a window shows is the start scene, not an empty one.
        engine.Tick(0.0);
        if (windowed) {
            code = RunWindowed(engine, options, script ? &*script : nullptr);
        } else {
            RunSummary summary = RunHeadless(engine, options.seconds, options.frameDelta, script ? &*script : nullptr);
            std::cout << SummaryJson(summary, setup.extendSummary) << std::endl;
        }
    }
    StopSdkServices();
    WallClock::SetSource(nullptr);
    SystemInfo::Shutdown();
    PlayerPrefs::Close();
    Debug::SetLogFile({});
    return code;
}

}  // namespace engine
