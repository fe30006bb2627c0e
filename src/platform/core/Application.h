#pragma once
// Process-level settings and state that the window layer reads and the game writes.
#include <string>

namespace engine {

class Application {
public:
    static int targetFrameRate();        // -1: the platform default
    static void SetTargetFrameRate(int fps);
    static int vSyncCount();             // 0 off, 1 every refresh
    static void SetVSyncCount(int count);
    static std::string version();
    static bool isFocused();
    static bool isHeadless();
    static void SetHeadless(bool headless);
    // Desktop-only debug keys (--debug-keys); off unless the command line asks for them.
    static bool debugKeysEnabled();
    static void SetDebugKeysEnabled(bool enabled);
    static void Quit();
    static bool quitRequested();
    static void ResetQuit();
    // Delivers focus and pause changes to every component (OnApplicationFocus/Pause).
    static void NotifyFocus(bool focused);
    static void NotifyPause(bool paused);
    // Around the pause and focus changes of something shown over the game inside the app (a
    // full-screen ad, a system dialog): the game's activity is covered, but the process stays in
    // the foreground. Calls nest; each `true` is matched by a `false`.
    static void SetCoveredInApp(bool covered);
    static bool coveredInApp();
};

}  // namespace engine
