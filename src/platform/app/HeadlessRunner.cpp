#include "platform/app/HeadlessRunner.h"

#include <chrono>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/app/InputScript.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrivateSettingKeys.h"

namespace engine {

RunSummary RunHeadless(Engine& engine, double seconds, double frameDelta, InputScriptPlayer* script) {
    auto wallStart = std::chrono::steady_clock::now();
    TimeState& time = engine.time();
    long long framesBefore = time.frameCount;
    long long stepsBefore = time.fixedStepCount;
    double clockStart = time.unscaledTime;
    // Counting frames rather than adding deltas keeps the frame count exact.
    const long long frames = static_cast<long long>(seconds / frameDelta + 0.5);
    for (long long i = 0; i < frames && !Application::quitRequested(); ++i) {
        if (script) script->Advance(time.unscaledTime - clockStart);
        engine.Tick(frameDelta);
    }
    RunSummary summary;
    summary.frames = time.frameCount - framesBefore;
    summary.fixedSteps = time.fixedStepCount - stepsBefore;
    summary.gameSeconds = time.unscaledTime - clockStart;
    summary.realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    summary.scene = SceneManager::GetActiveScene().name();
    return summary;
}

std::string SummaryJson(const RunSummary& s, const SummaryExtension& extend) {
    nlohmann::ordered_json settings = nlohmann::ordered_json::object();
    for (const SettingEntry& e : PlayerPrefs::All()) {
        if (PrivateSettingKeys::Contains(e.key)) {
            settings[e.key] = e.DisplayValue();  // the device identifier is never printed
        } else {
            std::visit([&](const auto& v) { settings[e.key] = v; }, e.value);
        }
    }
    nlohmann::ordered_json out;
    out["frames"] = s.frames;
    out["fixedSteps"] = s.fixedSteps;
    out["gameSeconds"] = s.gameSeconds;
    out["realSeconds"] = s.realSeconds;
    out["scene"] = s.scene;
    out["settings"] = std::move(settings);
    if (extend) extend(out);
    // Keys and texts come from the settings file, which may hold any bytes: bytes that are not
    // UTF-8 print as U+FFFD rather than ending the run.
    return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine
