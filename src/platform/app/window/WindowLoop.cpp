/*
 * Runs the game in a window until the frame loop ends and returns its exit code, or 1 when no
 * window or renderer can be had. A RenderModule already in the engine is used as it is; otherwise
 * a window is opened and a module added around it.
 */
#include "platform/app/window/WindowLoop.h"

#include <memory>

#include <fmt/format.h>

#include "platform/app/window/SdlInputBridge.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderModule.h"

namespace engine {

int RunWindowLoop(Engine& engine, const WindowLoopOptions& options) {
    RenderModule* render = engine.GetModule<RenderModule>();
    if (!render) {
        WindowOptions windowOptions = options.window;
        // A screenshot run needs no visible window; the frame is read from the renderer.
        if (!options.loop.screenshotPath.empty()) windowOptions.hidden = true;
        auto window = std::make_unique<Window>();
        std::string reason;
        if (!window->Open(windowOptions, reason)) {
            Debug::LogError(fmt::format("cannot open the game window: {}", reason));
            return 1;
        }
        render = &engine.AddModule<RenderModule>(std::move(window));
    }
    if (!render->ready()) {
        Debug::LogError(fmt::format("cannot draw the game: {}", render->error()));
        return 1;
    }

    SdlInputBridge input(render->window().width(), render->window().height());
    FrameLoopOptions loop = options.loop;
    // Input sees each event before the caller's own handler, which is copied because this lambda
    // takes its place. `input` is held by reference and must outlive RunFrameLoop.
    loop.onEvent = [&input, next = options.loop.onEvent](const SDL_Event& event) {
        input.Handle(event);
        if (next) next(event);
    };
    FrameLoopResult result = RunFrameLoop(engine, *render, loop);
    if (result.exitCode != 0) Debug::LogError(result.error);
    return result.exitCode;
}

}  // namespace engine
