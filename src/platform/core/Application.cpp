/*
 * Keeps process-wide settings and flags in atomics, so each single read or write needs no lock.
 * Most calls only touch those values. Focus and pause changes are also passed to the current
 * engine, which hands them to the components; with no engine running the broadcast is skipped.
 */
#include "platform/core/Application.h"

#include <atomic>

#include "platform/core/Engine.h"

#ifndef BIKE_VERSION
#define BIKE_VERSION "0.0.0"
#endif

namespace engine {

namespace {
std::atomic<int> targetFps{-1};
std::atomic<int> vsync{1};
std::atomic<bool> focused{true};
std::atomic<bool> headless{false};
std::atomic<bool> quit{false};
std::atomic<bool> debugKeys{false};
std::atomic<int> inAppCovers{0};
}  // namespace

int Application::targetFrameRate() { return targetFps; }
void Application::SetTargetFrameRate(int fps) { targetFps = fps; }
int Application::vSyncCount() { return vsync; }
// A negative count is stored as 0, so -1 means off.
void Application::SetVSyncCount(int count) { vsync = count < 0 ? 0 : count; }
std::string Application::version() { return BIKE_VERSION; }
bool Application::isFocused() { return focused; }
bool Application::isHeadless() { return headless; }
void Application::SetHeadless(bool h) { headless = h; }
bool Application::debugKeysEnabled() { return debugKeys; }
void Application::SetDebugKeysEnabled(bool enabled) { debugKeys = enabled; }
void Application::Quit() { quit = true; }
bool Application::quitRequested() { return quit; }
void Application::ResetQuit() { quit = false; }
void Application::SetCoveredInApp(bool covered) {
    // Nested covers are counted: true, true, false leaves 1, still covered. A false at zero
    // changes nothing.
    if (covered) ++inAppCovers;
    else if (inAppCovers > 0) --inAppCovers;
}
bool Application::coveredInApp() { return inAppCovers > 0; }

void Application::NotifyFocus(bool f) {
    // Stored before the broadcast, so callbacks asking isFocused() get the new value.
    focused = f;
    if (Engine* e = Engine::Current()) e->BroadcastApplicationFocus(f);
}

void Application::NotifyPause(bool paused) {
    if (Engine* e = Engine::Current()) e->BroadcastApplicationPause(paused);
}

}  // namespace engine
