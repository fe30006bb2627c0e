/*
 * Translates SDL events into calls on the static Input feed. Handle picks the event type, and the
 * two Map functions turn SDL's key and button numbers into the game's, with an empty result
 * meaning the event is dropped. The stored width and height serve to scale touches, so they must
 * follow the window's size; Handle updates them when a size event arrives.
 */
#include "platform/app/window/SdlInputBridge.h"

#include <SDL2/SDL.h>

#include "platform/input/Input.h"

namespace engine {

SdlInputBridge::SdlInputBridge(int width, int height) : width_(width), height_(height) {
    // Publishes the starting size, since Handle does so only once the size changes.
    Input::SetScreenSize(width_, height_);
}

std::optional<KeyCode> SdlInputBridge::MapKey(int key) {
    // Letters, digits and function keys are mapped by their distance from the first of the run:
    // SDLK_c is 2 past SDLK_a and so gives A + 2. KeyCode must therefore keep A to Z, Alpha0 to
    // Alpha9 and F1 to F12 in unbroken ascending order.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_SPACE: return KeyCode::Space;
        // Both Enter keys give the same code, so the game cannot tell them apart.
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        default: return std::nullopt;
    }
}

std::optional<int> SdlInputBridge::MapMouseButton(int button) {
    // SDL numbers the buttons left 1, middle 2, right 3, so subtracting one would swap right and
    // middle.
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return std::nullopt;
    }
}

void SdlInputBridge::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is not a new press.
            if (event.key.repeat) break;
            // The symbol follows the user's keyboard layout, not the key's physical place.
            // Releases get past the repeat test because SDL marks only key-down events as repeats.
            if (auto key = MapKey(event.key.keysym.sym)) Input::FeedKey(*key, event.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            Input::FeedPointerPosition(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            Input::FeedMouseMotion(static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (auto button = MapMouseButton(event.button.button)) {
                // The position goes in before the button, so the press or release lands where it
                // happened even if no motion event came first.
                Input::FeedPointerPosition(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
                Input::FeedMouseButton(*button, event.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            TouchPhase phase = event.type == SDL_FINGERDOWN   ? TouchPhase::Began
                               : event.type == SDL_FINGERUP   ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
            // SDL gives finger positions as fractions of the window: x = 0.5 in a window 1280 wide
            // becomes 640.
            Input::FeedTouch(static_cast<int>(event.tfinger.fingerId), phase,
                             event.tfinger.x * static_cast<float>(width_), event.tfinger.y * static_cast<float>(height_));
            break;
        }
        case SDL_WINDOWEVENT:
            // SDL sends this event for resizes made by the program as well as by the user. The new
            // size applies to the touches that follow.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                width_ = event.window.data1;
                height_ = event.window.data2;
                Input::SetScreenSize(width_, height_);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released while another window has focus never reach us.
                Input::ReleaseAll();
            }
            break;
        default:
            break;
    }
}

}  // namespace engine
