#pragma once
// What the command line asks of one run of the game.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Debug.h"

namespace engine {

struct LaunchOptions {
    bool headless = false;
    std::string scene;               // empty: the first scene
    double seconds = 10.0;           // game seconds of a headless run
    static constexpr double kMaxSeconds = 1e6;  // longest headless run (s)
    double frameDelta = 1.0 / 60.0;  // fixed frame delta of a headless run (s)
    std::string dataDir;
    std::string config;              // empty: the default config file
    std::string deviceProfile;
    std::optional<std::uint32_t> seed;
    std::optional<LogLevel> logLevel;  // none: warnings and errors, open to the remote log switch
    std::string inputFile;
    std::string screenshot;
    int screenshotFrames = 30;
    bool debugKeys = false;
};

// Prints "error: " and the message as one line on stderr; returns the exit code for bad input (2).
int PrintError(std::string_view message);

// Parses argv. Returns -1 to go on, else the exit code (0 after --help, 2 on bad arguments,
// with the reason printed).
int ParseCommandLine(int argc, char** argv, LaunchOptions& options);

}  // namespace engine
