#pragma once
// Routes pointers to UI widgets: hit tests against the draw order (the topmost graphic that
// takes hits wins, so panels block what lies beneath), then sends down, up, click and drag
// events to the handler components of the hit object or its parents. UiModule feeds it the
// mouse, touches and key bindings at the start of each frame, in unscaled time, so the UI
// works while the game is paused (time scale 0). Main loop only.
#include <glm/vec2.hpp>

namespace engine {

class GameObject;

class EventSystem {
public:
    static constexpr int kMousePointer = -1;
    static constexpr int kTestPointer = -2;
    static constexpr int kScriptPointer = -3;
    // Key bindings press as pointers at and below this id.
    static constexpr int kKeyPointerBase = -1000;

    // Topmost object under `position` (px) whose graphic takes hits; null over no UI.
    static GameObject* Raycast(glm::vec2 position);
    // True when a hit-taking graphic outside `target` and its children is drawn over it at
    // `position`: a modal panel in front of a button.
    static bool IsCovered(const GameObject& target, glm::vec2 position);

    // The mouse (or the given pointer) is over UI, or holds a press that began on UI.
    // Updated by UiModule each frame; game input ignores such pointers.
    static bool IsPointerOverGameObject();
    static bool IsPointerOverGameObject(int pointerId);
    static void RefreshPointerOver();

    // Press at a position, hit-tested.
    static void PointerDown(int pointerId, glm::vec2 position, int button = 0);
    // Press aimed at an object without hit testing (key bindings, scripts, tests); the
    // release counts as over the same object.
    static void PointerDownOn(int pointerId, GameObject& target, glm::vec2 position);
    // Moves a pointer; a pressed one drags.
    static void PointerMove(int pointerId, glm::vec2 position);
    // Release: pointer up to the pressed object, then a click when released over it.
    static void PointerUp(int pointerId, glm::vec2 position);
    // Release without a click (a cancelled touch).
    static void PointerCancel(int pointerId);
    static bool IsPointerDown(int pointerId);
    // The object that took this pointer's press; null when none.
    static GameObject* PressedObject(int pointerId);
    // Forgets every pointer without sending events.
    static void Reset();
};

}  // namespace engine
