/*
 * Runs the engine frame by frame until the window closes, a quit is requested, the screenshot is
 * attempted or the frame limit is reached. Each pass pumps events, works out the delta, ticks the
 * engine and, outside screenshot mode, sleeps to hold the frame rate. Screenshot mode swaps real
 * time for a fixed step, so the times given to each frame do not depend on how fast the machine
 * runs.
 */
#include "platform/render/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <fmt/format.h>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/render/FramePacer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Window.h"

namespace engine {

namespace {
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
}  // namespace

FrameLoopResult RunFrameLoop(Engine& engine, RenderModule& render, const FrameLoopOptions& options) {
    FrameLoopResult result;
    // Checked before the window is touched; the caller gets exit code 1 and zero frames.
    if (!render.ready()) {
        result.exitCode = 1;
        result.error = "the renderer is not running: " + render.error();
        return result;
    }
    Window& window = render.window();
    const bool screenshot = !options.screenshotPath.empty();
    const int screenshotFrames = std::max(options.screenshotFrames, 1);
    const double fixedDelta = options.screenshotDelta > 0.0 ? options.screenshotDelta : 1.0 / 60.0;

    // Screenshots are about what is drawn, not about waiting for the display.
    if (screenshot) window.SetVSync(0);
    const Clock::time_point start = Clock::now();
    Clock::time_point previous = start;
    double clock = 0.0;

    while (true) {
        if (!window.PumpEvents(options.onEvent)) {
            result.closed = true;
            break;
        }
        if (Application::quitRequested()) {
            result.quit = true;
            break;
        }
        const Clock::time_point frameStart = Clock::now();
        double delta = fixedDelta;
        if (!screenshot) {
            window.SetVSync(Application::vSyncCount());
            // On the first pass previous is still start, so the delta covers only the time since
            // the loop began.
            delta = std::max(Seconds(frameStart - previous), 0.0);
            clock = Seconds(frameStart - start);
        }
        previous = frameStart;
        if (options.beforeFrame) options.beforeFrame(clock);
        engine.Tick(delta);
        ++result.frames;
        // The start-up benchmark times exec to this line.
        if (result.frames == 1) Debug::Log("first frame presented");
        // Advanced after the tick, so at the default step beforeFrame sees 0, then 1/60, then
        // 2/60.
        if (screenshot) clock += fixedDelta;

        if (screenshot && result.frames >= screenshotFrames) {
            std::string error;
            if (render.SaveScreenshot(options.screenshotPath, error)) {
                result.screenshotSaved = true;
                Debug::Log(fmt::format("screenshot written to {}", options.screenshotPath));
            } else {
                result.exitCode = 1;
                result.error = "screenshot failed: " + error;
            }
            break;
        }
        // Negative means no limit. The test follows the tick, so 0 and 1 both stop after one
        // frame.
        if (options.maxFrames >= 0 && result.frames >= options.maxFrames) break;

        if (!screenshot) {
            FramePacing pacing;
            pacing.targetFrameRate = Application::targetFrameRate();
            pacing.vSyncCount = Application::vSyncCount();
            pacing.vsyncApplied = window.vsyncApplied();
            pacing.refreshRate = window.refreshRate();
            pacing.minimised = window.minimised();
            double minimum = MinimumFrameSeconds(pacing);
            if (minimum > 0.0) {
                // Measured from the frame's start, so work already done counts: with a minimum of
                // 16 ms and 5 ms spent, it sleeps about 11 ms. A time already past returns at
                // once.
                std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(
                                                               std::chrono::duration<double>(minimum)));
            }
        }
    }
    return result;
}

}  // namespace engine
