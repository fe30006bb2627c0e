#pragma once
// A camera pose the brain can use: where to stand (relative to Follow) and what to aim at
// (LookAt). Of all enabled virtual cameras on active objects the one with the highest
// priority is live; among equals the one enabled (or prioritised) last. Turning one camera
// on and the others off therefore makes it live.
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

// How followOffset turns with the Follow target.
enum class BindingMode {
    WorldSpace,               // not at all
    LockToTarget,             // with its full rotation
    LockToTargetWithWorldUp,  // with its heading only, so pitch and roll do not tip the camera
};

class VirtualCamera : public Component {
public:
    Ref<Transform> Follow;   // moved with; none: the camera stays at its own transform
    Ref<Transform> LookAt;   // aimed at; none: keeps its own transform's rotation
    glm::vec3 followOffset{0.0f, 2.0f, -6.0f};  // from Follow, in binding space (m)
    BindingMode bindingMode = BindingMode::LockToTargetWithWorldUp;
    glm::vec3 damping{0.2f, 0.2f, 0.2f};  // time to catch up with Follow per world axis (s); 0 rigid
    glm::vec3 lookAtOffset{0.0f};         // added to the LookAt position (m, world)
    float lookAtDamping = 0.0f;           // time to turn towards LookAt (s); 0 at once
    int priority = 10;                    // highest live camera wins
    float fieldOfView = 60.0f;            // vertical (degrees)
    // Moves where the camera stands after following, before it aims: `pivot` is the point it
    // looks at (else follows), `wanted` the followed position. The scene sets it to keep the
    // camera out of walls; the followed position itself stays damped as if nothing were there.
    std::function<glm::vec3(glm::vec3 pivot, glm::vec3 wanted)> placement;

    bool isLive() const;
    // Wins ties with cameras of the same priority from now on.
    void MoveToTopOfPrioritySubqueue();

    // Pose after the last update.
    glm::vec3 statePosition() const { return placed_; }
    glm::quat stateRotation() const { return rotation_; }
    // Moves the pose towards its goal by dt seconds (damped), and the object with it.
    void UpdateCameraState(float dt);
    // The next update jumps straight to the goal (the camera has just gone live).
    void InvalidateState() { stateValid_ = false; }

    // The live camera, or null when no virtual camera is enabled.
    static VirtualCamera* Live();
    static std::vector<VirtualCamera*> AllCameras();

    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec3 GoalPosition() const;

    glm::vec3 position_{0.0f};
    glm::vec3 placed_{0.0f};  // position_ after `placement`
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocity_{0.0f};
    bool stateValid_ = false;
    unsigned long long sequence_ = 0;  // enable order, for ties
};

}  // namespace engine
