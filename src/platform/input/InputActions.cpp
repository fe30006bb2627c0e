/*
 * Works out each action from Input's current frame when asked, and stores just the bindings and
 * sources. Sources are called during the read, so one must not add or remove sources while it
 * runs.
 */
#include "platform/input/InputActions.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/input/Input.h"

namespace engine {

glm::vec2 InputActions::Sum(const std::vector<Entry>& entries) const {
    glm::vec2 sum(0.0f);
    for (const Entry& e : entries) {
        // Calling an empty std::function would throw.
        if (e.source) sum += e.source();
    }
    return sum;
}

glm::vec2 InputActions::move() const {
    glm::vec2 v(Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical"));
    v += Sum(moveSources_);
    float length = glm::length(v);
    // W with D gives (1, 1), length 1.41, scaled to (0.71, 0.71). A half-pushed joystick keeps its
    // 0.5, and a zero length is never divided by.
    return length > 1.0f ? v / length : v;
}

glm::vec2 InputActions::look() const {
    glm::vec2 v = Sum(lookSources_);
    bool mouse = bindings.mouseLook == MouseLook::Always ||
                 (bindings.mouseLook == MouseLook::WhileButtonHeld && Input::GetMouseButton(bindings.lookButton));
    // The scale applies to the mouse axes alone; look sources add their values as they are.
    if (mouse) v += glm::vec2(Input::GetAxisRaw("Mouse X"), Input::GetAxisRaw("Mouse Y")) * bindings.mouseLookScale;
    return v;
}

bool InputActions::jump() const { return Input::GetKey(bindings.jump); }
bool InputActions::jumpPressed() const { return Input::GetKeyDown(bindings.jump); }
bool InputActions::sprint() const { return Input::GetKey(bindings.sprint) || Input::GetKey(bindings.sprintAlt); }

int InputActions::AddMoveSource(Source source) {
    moveSources_.push_back({nextId_, std::move(source)});
    return nextId_++;
}

int InputActions::AddLookSource(Source source) {
    lookSources_.push_back({nextId_, std::move(source)});
    return nextId_++;
}

void InputActions::RemoveSource(int id) {
    // Both lists draw ids from one counter, so an id belongs to one list, and an unknown id
    // removes nothing.
    std::erase_if(moveSources_, [id](const Entry& e) { return e.id == id; });
    std::erase_if(lookSources_, [id](const Entry& e) { return e.id == id; });
}

}  // namespace engine
