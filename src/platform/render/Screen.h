#pragma once
// The size of the game's screen. With a window it is the window's drawable size in pixels;
// headless it is a configured default (1280x720, 96 dpi) so layout code behaves the same.

namespace engine {

class Screen {
public:
    static int width();     // pixels
    static int height();    // pixels
    static float dpi();     // dots per inch

    // Set by the window on open and resize; tests and headless runs may set it too.
    // Sizes below 1 are clamped to 1; a dpi of 0 or less keeps the current one.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    // Back to 1280x720 at 96 dpi.
    static void Reset();
};

}  // namespace engine
