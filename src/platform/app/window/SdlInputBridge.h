#pragma once
// Turns SDL keyboard, mouse, touch and window-size events into the Input feed.
#include <optional>

#include "platform/input/KeyCode.h"

union SDL_Event;

namespace engine {

class SdlInputBridge {
public:
    // Window size in pixels, for touch positions (SDL gives them as 0..1).
    SdlInputBridge(int width, int height);

    void Handle(const SDL_Event& event);

    // The game's key for an SDL key symbol; empty for keys the game does not know.
    static std::optional<KeyCode> MapKey(int sdlKeycode);
    // 0 left, 1 right, 2 middle; empty for other buttons.
    static std::optional<int> MapMouseButton(int sdlButton);

private:
    int width_;
    int height_;
};

}  // namespace engine
