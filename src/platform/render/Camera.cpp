/*
 * Keeps enabled cameras in a shared registry and maps points between the world and the screen.
 * World points go through the view matrix, the projection and the divide by w to reach viewport
 * coordinates, which are then scaled to pixels. ScreenPointToRay runs the same chain backwards
 * through the inverse matrix, reading the screen size at the time of the call.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/ComponentRegistry.h"
#include "platform/render/Screen.h"

namespace engine {

Camera::~Camera() { ComponentRegistry<Camera>::Remove(this); }
void Camera::OnEnable() { ComponentRegistry<Camera>::Add(this); }
void Camera::OnDisable() { ComponentRegistry<Camera>::Remove(this); }

float Camera::aspect() const {
    // A zero height counts as 1, so there is no division by zero.
    return static_cast<float>(Screen::width()) / static_cast<float>(std::max(Screen::height(), 1));
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    glm::vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::projectionMatrix() const { return projectionMatrix(aspect()); }

glm::mat4 Camera::projectionMatrix(float aspectRatio) const {
    // Guard against settings that would make the matrix singular.
    float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    float nearPlane = std::max(nearClipPlane, 1e-4f);
    // Keeps far beyond near: with near 0.3 and far 0.1, far becomes 0.3003.
    float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspectiveLH_NO(glm::radians(fov), std::max(aspectRatio, 1e-4f), nearPlane, farPlane);
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = projectionMatrix() * view;
    // w is the distance along the view axis; dividing by |w| keeps points behind the camera
    // from mirroring into the screen.
    float w = std::abs(clip.w) > 1e-6f ? std::abs(clip.w) : 1e-6f;
    // Maps -1..1 to 0..1, so a point on the view axis lands at 0.5, 0.5. The depth comes from view
    // space, since clip z is not in metres.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z};
}

Ray Camera::ScreenPointToRay(glm::vec2 pixel) const {
    glm::vec2 ndc(pixel.x / static_cast<float>(Screen::width()) * 2.0f - 1.0f,
                  pixel.y / static_cast<float>(Screen::height()) * 2.0f - 1.0f);
    glm::mat4 inverse = glm::inverse(projectionMatrix() * viewMatrix());
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
    glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
    // Both unprojected points lie on one line through the eye, so the ray can start at the camera
    // itself and not on the near plane.
    return {transform().position(), glm::normalize(b - a)};
}

Camera* Camera::main() {
    for (Camera* c : ComponentRegistry<Camera>::All()) {
        if (c->CompareTag("MainCamera") && c->isActiveAndEnabled()) return c;
    }
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return ComponentRegistry<Camera>::All(); }

}  // namespace engine
