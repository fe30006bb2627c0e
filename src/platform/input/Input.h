#pragma once
// The input state the game polls each frame, and the feed the window layer (or a script)
// writes into. Fed events are queued and applied at the start of the next frame by
// InputModule, so "pressed this frame" is stable for the whole frame and a press and
// release fed within one frame still count as one press.
//
// Coordinates: screen pixels with the origin at the BOTTOM-LEFT of the window, y up.
// The feed takes window pixels as SDL reports them (origin top-left, y down) and flips them
// using the size given to SetScreenSize.
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace engine {

class Input {
public:
    // --- polling (game code) ---
    static bool GetKey(KeyCode key);       // held
    static bool GetKeyDown(KeyCode key);   // went down this frame
    static bool GetKeyUp(KeyCode key);     // went up this frame
    // "Horizontal", "Vertical": keys (A/D or arrows, S/W or arrows), smoothed towards -1..1.
    // "Mouse X", "Mouse Y": pointer motion this frame × mouseSensitivity, y up.
    // Unknown names give 0 and one warning per name.
    static float GetAxis(std::string_view axis);
    // As GetAxis without smoothing: -1, 0 or 1 for the key axes.
    static float GetAxisRaw(std::string_view axis);
    static bool GetMouseButton(int button);      // 0 left, 1 right, 2 middle
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec2 mousePosition();            // pixels, bottom-left origin
    static glm::vec2 mouseDelta();               // pixels moved this frame, y up
    // True once any mouse position, motion or button was fed: headless runs have no mouse,
    // and a pointer resting at (0,0) must not count as hovering the UI.
    static bool mousePresent();
    static bool anyKey();
    static bool anyKeyDown();
    static int touchCount();
    // Index 0..touchCount()-1; out of range gives a default Touch.
    static Touch GetTouch(int index);
    static bool touchSupported();  // true once any touch was fed
    // Pixel delta to "Mouse X"/"Mouse Y" units.
    static float mouseSensitivity();
    static void SetMouseSensitivity(float unitsPerPixel);

    // --- feed (window layer, scripts, tests) ---
    static void FeedKey(KeyCode key, bool down);
    // Relative motion in window pixels, y down (SDL's xrel/yrel).
    static void FeedMouseMotion(float dx, float dy);
    static void FeedMouseButton(int button, bool down);
    // Absolute pointer position in window pixels, origin top-left.
    static void FeedPointerPosition(float x, float y);
    // Window pixels, origin top-left. Began adds a finger, Ended/Canceled remove it after
    // the frame that reports the phase.
    static void FeedTouch(int fingerId, TouchPhase phase, float x, float y);
    // Sets an axis to a value for the next frame only (scripts: {"axis": "Mouse X", "value": 4}).
    static void FeedAxis(std::string_view axis, float value);
    // Window size in pixels; needed to flip y. Sizes below 1 become 1.
    static void SetScreenSize(int width, int height);
    static int screenWidth();
    static int screenHeight();

    // Applies the queued feed and starts a new frame of "this frame" state; InputModule
    // calls it once per engine frame. Tests without an engine may call it directly.
    static void AdvanceFrame(float unscaledDeltaTime);
    // Queues a release of every held key and mouse button, and ends every touch: for focus
    // loss, when the window may never see the key-up events.
    static void ReleaseAll();
    // Forgets all state and queued feed (tests, a fresh run).
    static void Reset();
};

}  // namespace engine
