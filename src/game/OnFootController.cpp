/*
 * Moves the walking character and turns its camera target. Each Update runs the jump and gravity
 * step, then the ground check, then one controller move, so the jump step works with the ground
 * result of the frame before. The vertical velocity set by the first step is applied by the last.
 * Look input gathers between frames and is used up in LateUpdate, after the character has moved.
 * Animation events come back through a listener that plays the step and landing sounds.
 */
#include "game/OnFootController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "game/OnFootInputs.h"
#include "game/OnFootTutorialHooks.h"
#include "game/SoundManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/math/Rotation.h"
#include "platform/physics/CharacterController.h"

namespace {

constexpr float kSpeedOffset = 0.1f;          // Speeds this close to the target count as reached (m/s)
constexpr float kGroundedFallSpeed = -2.0f;   // Keeps a grounded character pressed down (m/s)
constexpr float kBlendFloor = 0.01f;          // Smaller animation blends snap to 0
constexpr float kLookThreshold = 0.01f;       // Squared length the look input must reach
constexpr float kEventWeightFloor = 0.5f;     // Events of weaker clips in a blend stay silent

// Into one turn either way, then within the limits.
float ClampAngle(float angle, float lo, float hi) {
    // Only one turn is added or taken away: 370 becomes 10, but 800 becomes 440 before the limits
    // apply.
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return engine::Mathf::Clamp(angle, lo, hi);
}

}  // namespace

void OnFootController::SetMainCamera(engine::GameObject* camera) { _mainCamera = camera; }

void OnFootController::Awake() {
    if (!_mainCamera) _mainCamera = engine::GameObject::FindWithTag("MainCamera");
}

void OnFootController::Start() {
    // Starting from the target's own yaw keeps the first LateUpdate from swinging the view round
    // to 0.
    if (CameraTarget) _targetYaw = CameraTarget->transform().eulerAngles().y;
    _controller = GetComponent<engine::CharacterController>();
    _input = GetComponent<OnFootInputs>();
    FindAnimator();
    _jumpTimeoutDelta = JumpTimeout;
    _fallTimeoutDelta = FallTimeout;
}

void OnFootController::Update() {
    if (!_controller || !_input) {
        if (!warnedNoParts_) {
            warnedNoParts_ = true;
            engine::Debug::LogWarning("[OnFootController] Needs a CharacterController and OnFootInputs on its object");
        }
        return;
    }
    // Looked up every frame, so an animator added, swapped or removed during play is picked up
    // before the steps below use `_hasAnimator`.
    FindAnimator();
    const float dt = engine::Time::deltaTime();
    JumpAndGravity(dt);
    GroundedCheck();
    Move(dt);
}

void OnFootController::LateUpdate() { CameraRotation(); }

void OnFootController::FindAnimator() {
    engine::Animator* animator = GetComponent<engine::Animator>();
    _hasAnimator = animator != nullptr;
    if (animator == _animator.get()) return;
    // The old listener goes before the new animator is stored, because Unsubscribe works on
    // `_animator` and also clears it.
    Unsubscribe();
    _animator = animator;
    if (!animator) return;
    engine::Ref<OnFootController> self(this);
    eventListener_ = animator->animationEvent.AddListener([self](const engine::AnimationEvent& e) {
        OnFootController* controller = self.get();
        if (!controller) return;
        if (e.functionName == "OnFootstep") controller->OnFootstep(e);
        else if (e.functionName == "OnLand") controller->OnLand(e);
    });
}

void OnFootController::Unsubscribe() {
    engine::Animator* old = _animator.get();
    // A listener id of 0 means that nothing is subscribed, which makes repeated calls harmless.
    if (old && eventListener_ != 0) old->animationEvent.RemoveListener(eventListener_);
    eventListener_ = 0;
    _animator = nullptr;
}

void OnFootController::OnDestroy() { Unsubscribe(); }

void OnFootController::SetAnimatorBool(const char* name, bool value) const {
    if (_hasAnimator) _animator->SetBool(name, value);
}

void OnFootController::JumpAndGravity(float dt) {
    OnFootInputs& input = *_input;
    if (Grounded) {
        _fallTimeoutDelta = FallTimeout;
        SetAnimatorBool("Jump", false);
        SetAnimatorBool("FreeFall", false);
        // Only a falling speed is replaced. A rising one must survive, since the check sphere can
        // still touch the ground just after take-off.
        if (_verticalVelocity < 0.0f) _verticalVelocity = kGroundedFallSpeed;
        // The take-off speed is the one that gravity uses up at JumpHeight: with the defaults, 1.2
        // * -2 * -15 = 36, so 6 m/s.
        if (input.jump && _jumpTimeoutDelta <= 0.0f) {
            // A gravity that points up would give no jump rather than a NaN velocity.
            _verticalVelocity = std::sqrt(std::max(0.0f, JumpHeight * -2.0f * Gravity));
            SetAnimatorBool("Jump", true);
        }
        if (_jumpTimeoutDelta >= 0.0f) _jumpTimeoutDelta -= dt;
    } else {
        // Refilled throughout the time in the air and counted down only on the ground, so the wait
        // runs from landing.
        _jumpTimeoutDelta = JumpTimeout;
        if (_fallTimeoutDelta >= 0.0f) _fallTimeoutDelta -= dt;
        else SetAnimatorBool("FreeFall", true);
        // A press in the air is dropped, not saved for landing. OnFootInputs writes only changes,
        // so a jump button held through the landing does not ask again until it is released and
        // pressed.
        input.jump = false;
    }
    if (_verticalVelocity < _terminalVelocity) _verticalVelocity += Gravity * dt;
}

void OnFootController::GroundedCheck() {
    const glm::vec3 p = transform().position();
    // The offset is subtracted, so the default of -0.14 puts the centre 0.14 m above the origin;
    // with a radius of 0.28 the sphere reaches 0.14 m below it.
    const glm::vec3 sphere(p.x, p.y - GroundedOffset, p.z);
    Grounded = engine::Physics::CheckSphere(sphere, GroundedRadius, GroundLayers.value,
                                            engine::QueryTriggerInteraction::Ignore);
    SetAnimatorBool("Grounded", Grounded);
}

void OnFootController::Move(float dt) {
    const OnFootInputs& input = *_input;
    const bool moving = input.move != glm::vec2(0.0f);
    const float targetSpeed = !moving ? 0.0f : input.sprint ? SprintSpeed : MoveSpeed;

    const glm::vec3 v = _controller->velocity();
    // Easing starts from the speed the controller really had, so a character stopped by a wall
    // builds up speed again from there. Vertical speed is left out so that falling does not count
    // as running.
    const float currentHorizontalSpeed = glm::length(glm::vec2(v.x, v.z));
    const float inputMagnitude = input.analogMovement ? glm::length(input.move) : 1.0f;
    const float ease = dt * SpeedChangeRate;

    if (currentHorizontalSpeed < targetSpeed - kSpeedOffset || currentHorizontalSpeed > targetSpeed + kSpeedOffset) {
        // From rest toward 2 m/s with a dt of 0.02, ease is 0.2 and the new speed is 0.4 m/s. The
        // result is then rounded to three decimals.
        _speed = engine::Mathf::Lerp(currentHorizontalSpeed, targetSpeed * inputMagnitude, ease);
        _speed = static_cast<float>(engine::Mathf::RoundHalfToEven(_speed * 1000.0f)) / 1000.0f;
    } else {
        _speed = targetSpeed;
    }
    _animationBlend = engine::Mathf::Lerp(_animationBlend, targetSpeed, ease);
    // Easing toward 0 only ever gets closer to it, so the small remainder is cut off here.
    if (_animationBlend < kBlendFloor) _animationBlend = 0.0f;

    if (moving) {
        // Normalizing is valid only because `moving` rules out a zero vector, which would give
        // NaN.
        const glm::vec3 direction = glm::normalize(glm::vec3(input.move.x, 0.0f, input.move.y));
        float cameraYaw = 0.0f;
        if (const engine::GameObject* camera = _mainCamera.get()) {
            cameraYaw = camera->transform().eulerAngles().y;
        } else if (!warnedNoCamera_) {
            warnedNoCamera_ = true;
            engine::Debug::LogWarning("[OnFootController] No main camera; moving relative to the world");
        }
        // atan2 takes x first, so the angle is measured from forward: input to the right gives 90
        // degrees, and with a camera yaw of 30 the heading is 120.
        _targetRotation = std::atan2(direction.x, direction.z) * engine::Mathf::Rad2Deg + cameraYaw;
        const float heading = engine::Mathf::SmoothDampAngle(transform().eulerAngles().y, _targetRotation,
                                                             _rotationVelocity, RotationSmoothTime, dt);
        transform().SetRotation(engine::Euler(0.0f, heading, 0.0f));
    }

    // Travel follows the target heading at once, while the body turns toward it smoothly. Without
    // input the last heading stays, so the character slows down along its old path.
    const glm::vec3 targetDirection = engine::Rotate(engine::Euler(0.0f, _targetRotation, 0.0f), {0.0f, 0.0f, 1.0f});
    _controller->Move(glm::normalize(targetDirection) * (_speed * dt) + glm::vec3(0.0f, _verticalVelocity, 0.0f) * dt);

    if (_hasAnimator) {
        _animator->SetFloat("Speed", _animationBlend);
        _animator->SetFloat("MotionSpeed", inputMagnitude);
    }
}

void OnFootController::AddCameraRotationInput(float x, float y) { _externalCameraInput += glm::vec2(x, y); }

void OnFootController::CameraRotation() {
    // The threshold is a squared length, so 0.1 degrees is enough. Smaller input is kept and adds
    // up: 0.06 alone waits, a second 0.06 makes 0.12 and is applied. Input gathered while the
    // camera is locked also waits, and is applied on unlocking.
    if (glm::dot(_externalCameraInput, _externalCameraInput) >= kLookThreshold && !LockCameraPosition) {
        _targetYaw += _externalCameraInput.x;
        _targetPitch += _externalCameraInput.y;
        _externalCameraInput = glm::vec2(0.0f);
    }
    // Limits this wide never bind, so yaw is only wrapped and can keep turning.
    _targetYaw = ClampAngle(_targetYaw, std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max());
    _targetPitch = ClampAngle(_targetPitch, BottomClamp, TopClamp);
    if (!CameraTarget) return;
    CameraTarget->transform().SetRotation(engine::Euler(_targetPitch + CameraAngleOverride, _targetYaw, 0.0f));
}

void OnFootController::PlayAtCapsule(const engine::AudioClipPtr& clip) const {
    // The centre is in local space and is converted to world space below; without a controller the
    // sound comes from the object's origin.
    const glm::vec3 center = _controller ? _controller->center : glm::vec3(0.0f);
    engine::AudioSource::PlayClipAtPoint(clip, transform().TransformPoint(center), FootstepAudioVolume);
}

void OnFootController::OnFootstep(const engine::AnimationEvent& animationEvent) {
    // When two clips blend with weights that sum to 1, at most one is above 0.5, so a step is not
    // heard twice.
    if (animationEvent.weight <= kEventWeightFloor || FootstepAudioClips.empty()) return;
    if (!SoundManager::Instance || !SoundManager::IsSoundOn()) return;
    // The size is passed as the upper end, so the index relies on Range leaving that end out.
    const int index = engine::Random::Range(0, static_cast<int>(FootstepAudioClips.size()));
    PlayAtCapsule(FootstepAudioClips[static_cast<std::size_t>(index)]);
}

void OnFootController::OnLand(const engine::AnimationEvent& animationEvent) {
    if (animationEvent.weight <= kEventWeightFloor) return;
    if (!SoundManager::Instance || !SoundManager::IsSoundOn()) return;
    PlayAtCapsule(LandingAudioClip);
}

void OnFootController::OnTriggerEnter(engine::Collider& other) {
    if (other.isTrigger()) OnFootTutorialHooks::OnTriggerEntered(other);
}
