#pragma once
// The on-foot actions: move, look, jump and sprint, from the keyboard and mouse plus any
// on-screen sources bound to them (a joystick for move, a drag area for look).
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/KeyCode.h"

namespace engine {

enum class MouseLook { Always, WhileButtonHeld, Never };

struct InputActionBindings {
    KeyCode jump = KeyCode::Space;
    KeyCode sprint = KeyCode::LeftShift;
    KeyCode sprintAlt = KeyCode::RightShift;
    // Pointer motion turns the view: always, only while lookButton is held (so moving the
    // mouse to a button does not spin the camera), or never.
    MouseLook mouseLook = MouseLook::WhileButtonHeld;
    int lookButton = 1;          // mouse button for WhileButtonHeld (1 right)
    float mouseLookScale = 1.0f; // look units per "Mouse X"/"Mouse Y" unit
};

class InputActions {
public:
    using Source = std::function<glm::vec2()>;

    InputActionBindings bindings;

    // x sideways, y forward: WASD or the arrows plus the move sources, at most 1 long.
    glm::vec2 move() const;
    // This frame's look delta, y up: mouse motion (per bindings) plus the look sources.
    glm::vec2 look() const;
    bool jump() const;         // held
    bool jumpPressed() const;  // went down this frame
    bool sprint() const;       // held

    // Sources are polled on every read. The id removes one again.
    int AddMoveSource(Source source);
    int AddLookSource(Source source);
    void RemoveSource(int id);

private:
    struct Entry {
        int id;
        Source source;
    };
    glm::vec2 Sum(const std::vector<Entry>& entries) const;

    std::vector<Entry> moveSources_;
    std::vector<Entry> lookSources_;
    int nextId_ = 1;
};

}  // namespace engine
