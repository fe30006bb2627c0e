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
    // Set while a full-screen ad of the game's own covers it: the pause and focus changes it
    // sends are the game's activity being covered, not the process leaving the foreground.
    static void SetCoveredByAd(bool covered);
    static bool coveredByAd();
};

}  // namespace engine
