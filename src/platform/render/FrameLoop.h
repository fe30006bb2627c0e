#pragma once
// The windowed frame loop: events, engine.Tick(real delta), pacing, until the window
// closes or Application::Quit(). In screenshot mode it renders a number of start-up frames
// at a fixed delta, writes the last one as a PNG and stops.
#include <functional>
#include <string>

union SDL_Event;

namespace engine {

class Engine;
class RenderModule;

struct FrameLoopOptions {
    std::string screenshotPath;              // non-empty: screenshot mode
    int screenshotFrames = 30;               // frames rendered before the capture (at least 1)
    double screenshotDelta = 1.0 / 60.0;     // seconds per frame in screenshot mode
    long long maxFrames = -1;                // stop after this many frames; -1 runs on
    // Before each Tick, with the run's clock: real seconds since the loop began, or the
    // fixed-delta clock in screenshot mode (input scripts).
    std::function<void(double clock)> beforeFrame;
    // Every SDL event, after the window and the UI have seen it (input).
    std::function<void(const SDL_Event&)> onEvent;
};

struct FrameLoopResult {
    int exitCode = 0;          // 0 done; 1 the renderer or the screenshot failed
    long long frames = 0;      // frames ticked
    bool closed = false;       // the window was closed
    bool quit = false;         // Application::Quit() ended it
    bool screenshotSaved = false;
    std::string error;         // why it failed; not logged here, the caller reports it
};

// The engine must have `render` among its modules.
FrameLoopResult RunFrameLoop(Engine& engine, RenderModule& render, const FrameLoopOptions& options);

}  // namespace engine
