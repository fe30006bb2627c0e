/*
 * Builds a small scene in the constructor and steps it by hand at a fixed 60 frames a second, so
 * test results do not depend on real time. Tests call Spawn first, since the accessors below it
 * dereference player_, which is null until then. They then write inputs, advance the engine with
 * Run or RunUntil, and read the character's state back. The destructor clears the services that
 * are reached through static calls, so the next test does not inherit them.
 */
#pragma once
// A headless world for the on-foot character: physics, input, UI and cameras, a ground box
// with its top at y = 0, a main camera, and the character from its prefab (no meshes).
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "game/OnFootController.h"
#include "game/OnFootInputs.h"
#include "game/OnFootTutorialHooks.h"
#include "platform/audio/AudioSystem.h"
#include "platform/camera/CameraModule.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/device/Haptics.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiModule.h"
#include "scenes/prefabs/OnFootPrefab.h"

namespace onfoottest {

inline constexpr double kFrame = 1.0 / 60.0;

class OnFootFixture : public ::testing::Test {
protected:
    OnFootFixture() {
        engine::PlayerPrefs::Close();  // a fresh in-memory store
        // These services are reached through static calls and are not members of the engine below,
        // so leftovers of an earlier test are cleared before the modules are added.
        engine::Input::Reset();
        engine::Input::SetScreenSize(1920, 1080);
        engine::EventSystem::Reset();
        engine::Haptics::ResetCounts();
        engine::EnsurePhysics(engine_);
        engine_.AddModule<engine::InputModule>();
        engine_.AddModule<engine::UiModule>();
        engine_.AddModule<engine::CameraModule>();

        engine::GameObject* ground = engine::GameObject::Create("Ground");
        ground->tag = "Ground";
        // The box is 1 m thick and centred half a metre down, which puts its top at -0.5 + 0.5 =
        // 0.
        ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<engine::BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});

        camera_ = engine::GameObject::Create("Main Camera");
        camera_->tag = "MainCamera";
    }
    ~OnFootFixture() override {
        engine::Input::Reset();
        engine::EventSystem::Reset();
        engine::AudioSystem::Close();
        engine::PlayerPrefs::Close();
    }

    // The character standing on the ground at `position`, settled for a few frames.
    OnFootController& Spawn(glm::vec3 position = {0.0f, 0.0f, 0.0f}, float heading = 0.0f, bool animator = false) {
        scenes::OnFootPrefabOptions options;
        options.visuals = false;
        options.animator = animator;
        player_ = scenes::SpawnOnFoot(options, position, heading);
        // These 0.2 s are 12 frames of real simulation: a character spawned in the air has already
        // been falling that long when Spawn returns.
        Run(0.2);
        return *player_->GetComponent<OnFootController>();
    }

    void Run(double seconds) {
        // Adding a half rounds to the nearest frame. Without it a quotient just under 12 would be
        // cut to 11.
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) engine_.Tick(kFrame);
    }
    // The condition is tested after each tick, so at least one frame passes before it can succeed.
    // False means the time ran out.
    template <class Done>
    bool RunUntil(double seconds, Done done) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            engine_.Tick(kFrame);
            if (done()) return true;
        }
        return false;
    }

    OnFootController& controller() { return *player_->GetComponent<OnFootController>(); }
    OnFootInputs& inputs() { return *player_->GetComponent<OnFootInputs>(); }
    engine::CharacterController& capsule() { return *player_->GetComponent<engine::CharacterController>(); }
    glm::vec3 Position() const { return player_->transform().position(); }
    float HorizontalSpeed() {
        // The vertical part is left out because the controller keeps a downward velocity even at
        // rest.
        const glm::vec3 v = capsule().velocity();
        return glm::length(glm::vec2(v.x, v.z));
    }

    engine::Engine engine_;
    engine::GameObject* camera_ = nullptr;
    engine::GameObject* player_ = nullptr;
};

}  // namespace onfoottest
