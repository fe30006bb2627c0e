#pragma once
// Runs the engine without a window at a fixed frame delta, so a run is reproducible.
#include <string>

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

// One line of JSON: the run's counts, the active scene and every stored setting.
std::string SummaryJson(const RunSummary& summary);

}  // namespace engine
