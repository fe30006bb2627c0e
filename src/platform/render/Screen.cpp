/*
 * Keeps one process-wide screen size and dpi in atomics, so they can be read from other threads.
 * Each value is atomic by itself; the three are not updated as one step.
 */
#include "platform/render/Screen.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
constexpr float kDefaultDpi = 96.0f;

std::atomic<int> screenWidth{kDefaultWidth};
std::atomic<int> screenHeight{kDefaultHeight};
std::atomic<float> screenDpi{kDefaultDpi};
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
float Screen::dpi() { return screenDpi; }

void Screen::SetSize(int width, int height) {
    screenWidth = std::max(width, 1);
    screenHeight = std::max(height, 1);
}

void Screen::SetDpi(float dpi) {
    // The comparison is also false for NaN, which keeps the current dpi.
    if (dpi > 0.0f) screenDpi = dpi;
}

void Screen::Reset() {
    screenWidth = kDefaultWidth;
    screenHeight = kDefaultHeight;
    screenDpi = kDefaultDpi;
}

}  // namespace engine
