/*
 * Binds the command-line flags to the fields of LaunchOptions and reduces the outcome to a number:
 * -1 to carry on, otherwise an exit code. CLI11 does the parsing and runs the range checks as part
 * of it. Bad arguments end in PrintError, whose return value becomes the exit code.
 */
#include "platform/app/LaunchOptions.h"

#include <cmath>
#include <cstdio>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "platform/core/QuotedText.h"

namespace engine {

namespace {

// A number from the command line in (lo, hi] or [lo, hi]; NaN and infinities never pass.
CLI::Validator FiniteRange(double lo, double hi, bool openBelow) {
    const std::string range = openBelow ? fmt::format("above {} and at most {}", lo, hi) : fmt::format("from {} to {}", lo, hi);
    // CLI11 takes an empty string as a pass and any other text as the error. The lambda copies the
    // bounds and the range text because it runs after this function has returned. With lo = 0 and
    // openBelow set, "0" is refused.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double value = 0.0;
            const bool number = CLI::detail::lexical_cast(text, value);
            const bool inside = number && std::isfinite(value) && (openBelow ? value > lo : value >= lo) && value <= hi;
            return inside ? std::string() : fmt::format("{} must be a number {}", Quoted(text), range);
        },
        "NUMBER " + range);
}

}  // namespace

int PrintError(std::string_view message) {
    std::fprintf(stderr, "error: %s\n", OneLine(message).c_str());
    return 2;
}

int ParseCommandLine(int argc, char** argv, LaunchOptions& o) {
    CLI::App app{"A motorbike game: ride, stunt, race and escape the police."};
    app.set_version_flag("--version", BIKE_VERSION);
    std::string level;
    std::uint32_t seed = 0;
    app.add_flag("--headless", o.headless, "Run without a window at a fixed frame delta and print a summary");
    app.add_option("--scene", o.scene, "Scene to start in (default: the first scene)");
    app.add_option("--seconds", o.seconds, "Game seconds a headless run lasts")
        ->check(FiniteRange(0.0, LaunchOptions::kMaxSeconds, true));
    // RunHeadless divides by this value, so it must stay above zero. The extremes, 1e6 seconds at
    // 0.001 each, make 1e9 frames.
    app.add_option("--frame-delta", o.frameDelta, "Seconds per frame of a headless run")
        ->check(FiniteRange(0.001, 0.5, false));
    app.add_option("--data-dir", o.dataDir, "Folder for settings and logs");
    app.add_option("--config", o.config, "Configuration file (default: config/game.json)");
    app.add_option("--device-profile", o.deviceProfile, "JSON file overriding device facts");
    auto* seedOption = app.add_option("--seed", seed, "Seed of the game's random numbers");
    auto* levelOption = app.add_option("--log-level", level, "info, warning, error or off")
        ->check(CLI::IsMember({"info", "log", "warning", "warn", "error", "off"}));
    app.add_option("--input", o.inputFile, "JSON list of timed input for headless runs");
    app.add_option("--screenshot", o.screenshot, "Render the start-up frames, write a PNG and exit");
    app.add_option("--screenshot-frames", o.screenshotFrames, "Frames to run before the screenshot")
        ->check(CLI::Range(1, 100000));
    app.add_flag("--debug-keys", o.debugKeys, "Enable desktop debug keys");
    try {
        // Help and version requests also arrive as exceptions, of types derived from ParseError.
        // Their handlers must stand before the general one, or --help would print as an error and
        // return 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return PrintError(e.what());
    }
    // The option tests true only when it was given, so `--seed 0` stores a seed of 0 while leaving
    // the flag out keeps the field empty.
    if (*seedOption) o.seed = seed;
    if (LogLevel chosen; *levelOption && ParseLogLevel(level, chosen)) o.logLevel = chosen;
    return -1;
}

}  // namespace engine
