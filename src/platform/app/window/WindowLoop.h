#pragma once
// The windowed run: opens the window, adds the renderer to the engine, feeds SDL input to
// Input and runs the frame loop until the window closes or Application::Quit().
// With a screenshot path it renders the start-up frames, writes the PNG and returns.
#include <string>

#include "platform/render/FrameLoop.h"
#include "platform/render/Window.h"

namespace engine {

class Engine;

struct WindowLoopOptions {
    WindowOptions window;
    FrameLoopOptions loop;
};

// Exit code: 0 done, 1 when the window or renderer could not start or the screenshot failed.
int RunWindowLoop(Engine& engine, const WindowLoopOptions& options);

}  // namespace engine
