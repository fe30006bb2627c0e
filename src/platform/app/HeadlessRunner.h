#pragma once
// Runs the engine without a window at a fixed frame delta, so a run is reproducible.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Engine;
class InputScriptPlayer;

struct RunSummary {
    long long frames = 0;
    long long fixedSteps = 0;
    double gameSeconds = 0.0;  // the run's clock: frames × frame delta
    double realSeconds = 0.0;  // wall time the run took
    std::string scene;
};

RunSummary RunHeadless(Engine& engine, double seconds, double frameDelta, InputScriptPlayer* script);

// Adds the game's own sections to a summary (the platform knows no game types).
using SummaryExtension = std::function<void(nlohmann::ordered_json& summary)>;

// One line of JSON: the run's counts, the active scene, every stored setting, then what
// `extend` adds.
std::string SummaryJson(const RunSummary& summary, const SummaryExtension& extend = {});

}  // namespace engine
