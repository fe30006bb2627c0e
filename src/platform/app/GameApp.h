#pragma once
// The executable's start: command line, logging, data folder, configuration, settings,
// scenes, then a windowed or headless run.
#include <functional>

#include "platform/app/HeadlessRunner.h"

namespace engine {

class Engine;
struct LaunchOptions;

struct GameSetup {
    // Registers every scene of the game by build index and name; runs after the configuration
    // is loaded, so it may also hand configured values to the game.
    std::function<void()> registerScenes;
    // Adds the game's sections to the headless summary.
    SummaryExtension extendSummary;
};

// Returns the process exit code: 0 on success, 2 on bad arguments or input files.
int RunGame(int argc, char** argv, const GameSetup& setup);

}  // namespace engine
