#pragma once
// Turns the camera with the pointer: smoothed per axis, clamped, on top of the orientation it
// had when the pointer last rested. With autoRotate, a resting pointer hands the camera back
// to the chase camera.
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "riding/CameraOrder.h"

namespace TarvelScripts {

class MotoPerfectMouseLook : public engine::Component {
public:
    glm::vec2 _mouseAbsolute{0.0f};               // Accumulated look offset, x yaw and y pitch (degrees)
    glm::vec2 _smoothMouse{0.0f};                 // Smoothed pointer movement of the last frame
    glm::vec2 clampInDegrees{360.0f, 180.0f};     // Total yaw and pitch range; 360 or more is unclamped (degrees)
    glm::vec2 sensitivity{2.0f, 2.0f};            // Pointer sensitivity per axis
    glm::vec2 smoothing{3.0f, 3.0f};              // Smoothing per axis (1 or less: none)
    glm::vec2 targetDirection{0.0f};              // Base look, local Euler x and y; taken at start (degrees)
    glm::vec2 targetCharacterDirection{0.0f};     // Kept for scene data; not used
    bool movement = false;                        // The player is looking around
    bool autoRotate = false;                      // A resting pointer hands control back to the chase camera
    // Desktop: the pointer turns the view only while this mouse button is held (1 right), so
    // moving it to an on-screen control leaves the view alone; -1 looks with every movement.
    int holdButton = -1;

    // Below this squared smoothed movement the pointer counts as resting.
    static constexpr float kRestThreshold = 1e-10f;

    int ExecutionOrder() const override { return CameraOrder::kMouseLook; }
    void Start() override;
    void LateUpdate() override;

private:
    void TakeBaseFromTransform();
};

}  // namespace TarvelScripts
