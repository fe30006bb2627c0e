#pragma once
// The third-person character the player walks with off the bike: a capsule character controller
// moved relative to the main camera's heading, with sprint, jump, its own gravity, a ground check,
// drag-to-look on a camera target, footstep and landing sounds from animation events, and the
// tutorial's trigger hook. Bike placeholders know it by the tag "Player".
#include <vector>

#include <glm/vec2.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

class OnFootInputs;

namespace engine {
class Animator;
class CharacterController;
struct AnimationEvent;
}  // namespace engine

class OnFootController : public engine::Component {
public:
    float MoveSpeed = 2.0f;            // Walking speed (m/s)
    float SprintSpeed = 5.335f;        // Sprinting speed (m/s)
    float RotationSmoothTime = 0.12f;  // Smoothing of turning toward the move direction (s)
    float SpeedChangeRate = 10.0f;     // Easing rate of speed and animation blend (1/s)

    engine::AudioClipPtr LandingAudioClip;                 // Landing sound
    std::vector<engine::AudioClipPtr> FootstepAudioClips;  // One picked at random per step
    float FootstepAudioVolume = 0.5f;                      // Volume of both sounds (0..1)

    float JumpHeight = 1.2f;   // (m)
    float Gravity = -15.0f;    // The character's own gravity (m/s²)
    float JumpTimeout = 0.5f;  // Time after landing before the next jump (s)
    float FallTimeout = 0.15f; // Time in the air before the free-fall animation (s)

    bool Grounded = true;           // Result of the last ground check
    float GroundedOffset = -0.14f;  // The check sphere's centre lies this far below the origin (m)
    float GroundedRadius = 0.28f;   // Radius of the check sphere (m)
    // Layers that count as ground; the character's own layer must not be one of them.
    engine::LayerMask GroundLayers{engine::Physics::DefaultRaycastLayers};

    engine::Ref<engine::GameObject> CameraTarget;  // Followed by the camera, turned by the look
    float TopClamp = 70.0f;             // Upper limit of the camera pitch (degrees)
    float BottomClamp = -30.0f;         // Lower limit of the camera pitch (degrees)
    float CameraAngleOverride = 0.0f;   // Added to the pitch when the target is turned (degrees)
    bool LockCameraPosition = false;    // The look input is not applied

    // The camera whose heading the move input follows; found by the tag "MainCamera" when unset.
    void SetMainCamera(engine::GameObject* camera);
    engine::GameObject* mainCamera() const { return _mainCamera.get(); }

    // Adds to the look input that the camera look applies once it is large enough.
    void AddCameraRotationInput(float x, float y);

    // Animation events of the walking and landing clips.
    void OnFootstep(const engine::AnimationEvent& animationEvent);
    void OnLand(const engine::AnimationEvent& animationEvent);

    // Run-time state, read by tests and the HUD.
    glm::vec2 externalCameraInput() const { return _externalCameraInput; }
    float targetYaw() const { return _targetYaw; }
    float targetPitch() const { return _targetPitch; }
    float speed() const { return _speed; }                      // (m/s)
    float animationBlend() const { return _animationBlend; }
    float verticalVelocity() const { return _verticalVelocity; }  // (m/s)

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

private:
    void FindAnimator();
    void JumpAndGravity(float dt);
    void GroundedCheck();
    void Move(float dt);
    void CameraRotation();
    void PlayAtCapsule(const engine::AudioClipPtr& clip) const;
    void Unsubscribe();
    void SetAnimatorBool(const char* name, bool value) const;

    glm::vec2 _externalCameraInput{0.0f};  // Accumulated look input (degrees)
    float _targetYaw = 0.0f;               // (degrees)
    float _targetPitch = 0.0f;             // (degrees)
    float _speed = 0.0f;                   // Horizontal speed (m/s)
    float _animationBlend = 0.0f;
    float _targetRotation = 0.0f;          // Target heading (degrees)
    float _rotationVelocity = 0.0f;        // (degrees/s)
    float _verticalVelocity = 0.0f;        // (m/s)
    float _terminalVelocity = 53.0f;       // (m/s)
    float _jumpTimeoutDelta = 0.0f;        // (s)
    float _fallTimeoutDelta = 0.0f;        // (s)

    engine::Ref<engine::GameObject> _mainCamera;
    engine::Ref<engine::CharacterController> _controller;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<OnFootInputs> _input;
    bool _hasAnimator = false;

    engine::ListenerId eventListener_ = 0;  // On _animator's animation events
    bool warnedNoCamera_ = false;
    bool warnedNoParts_ = false;
};
