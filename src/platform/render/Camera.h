#pragma once
// A perspective view into the scene. The renderer draws through Camera::main(), the first
// enabled camera tagged "MainCamera". Views are left-handed: +z into the screen, y up, x right.
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};          // m
    glm::vec3 direction{0, 0, 1};    // unit length
};

class Camera : public Component {
public:
    ~Camera() override;

    float fieldOfView = 60.0f;     // vertical field of view (degrees)
    float nearClipPlane = 0.3f;    // m
    float farClipPlane = 1000.0f;  // m

    // Width over height of the screen it draws to.
    float aspect() const;
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;
    glm::mat4 projectionMatrix(float aspectRatio) const;

    // Screen pixels with the origin at the bottom left (as Input reports the pointer);
    // z is the distance in front of the camera (m), negative behind it.
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // 0..1 across the screen, origin bottom left; z as above.
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    // The ray from the camera through a screen pixel (origin bottom left).
    Ray ScreenPointToRay(glm::vec2 pixel) const;

    void OnEnable() override;
    void OnDisable() override;

    // First enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();
    static const std::vector<Camera*>& allCameras();
};

}  // namespace engine
