#include "riding/MotoPerfectMouseLook.h"

#include <glm/geometric.hpp>

#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Rotation.h"
#include "platform/math/VectorMath.h"

namespace TarvelScripts {

namespace {

// A range of 360 degrees or more leaves the axis free.
float ClampToRange(float value, float range) {
    if (range >= 360.0f) return value;
    return engine::Mathf::Clamp(value, -range * 0.5f, range * 0.5f);
}

}  // namespace

void MotoPerfectMouseLook::Start() { TakeBaseFromTransform(); }

void MotoPerfectMouseLook::TakeBaseFromTransform() {
    const glm::vec3 euler = transform().localEulerAngles();
    targetDirection = {euler.x, euler.y};
}

void MotoPerfectMouseLook::LateUpdate() {
    using engine::Mathf::Clamp;

    // The frame the button goes down still carries the pointer's way to where it was pressed.
    const bool looking = holdButton < 0 || (engine::Input::GetMouseButton(holdButton) &&
                                            !engine::Input::GetMouseButtonDown(holdButton));
    const glm::vec2 pointer = looking ? glm::vec2(engine::Input::GetAxisRaw("Mouse X"), engine::Input::GetAxisRaw("Mouse Y"))
                                      : glm::vec2(0.0f);
    const glm::vec2 delta{pointer.x * sensitivity.x * smoothing.x, pointer.y * sensitivity.y * smoothing.y};
    _smoothMouse.x += (delta.x - _smoothMouse.x) * Clamp(1.0f / smoothing.x, 0.0f, 1.0f);
    _smoothMouse.y += (delta.y - _smoothMouse.y) * Clamp(1.0f / smoothing.y, 0.0f, 1.0f);
    _mouseAbsolute += _smoothMouse;

    if (glm::dot(_smoothMouse, _smoothMouse) < kRestThreshold && autoRotate) {
        TakeBaseFromTransform();
        _mouseAbsolute = {0.0f, 0.0f};
        movement = false;
        return;
    }

    movement = true;
    // Made only when the view turns: a resting look takes its base from the transform instead.
    const glm::quat base = engine::Euler(targetDirection.x, targetDirection.y, 0.0f);
    _mouseAbsolute.x = ClampToRange(_mouseAbsolute.x, clampInDegrees.x);
    _mouseAbsolute.y = ClampToRange(_mouseAbsolute.y, clampInDegrees.y);

    engine::Transform& t = transform();
    const glm::vec3 baseRight = engine::Rotate(base, engine::Right);
    t.SetLocalRotation(engine::AngleAxis(-_mouseAbsolute.y, baseRight) * base);
    // Yaw about the world's up, so looking sideways never rolls the view.
    const glm::vec3 up = t.InverseTransformDirection(engine::Up);
    t.SetLocalRotation(t.localRotation() * engine::AngleAxis(_mouseAbsolute.x, up));
}

}  // namespace TarvelScripts
