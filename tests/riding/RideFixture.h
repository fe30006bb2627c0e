/*
 * Steps a real engine through the test-ride scene in fixed frames of 1/60 s, so a test can drive
 * the bike by key and measure its motion. SetUp clears the process-wide state and adds the
 * engine's modules but loads no scene; a test, or a fixture built on this one, calls Load, which
 * builds the scene, finds the bike and lets it settle. Run and RunUntil then advance time, and the
 * helpers that read the bike are valid only after Load.
 */
#pragma once
// A headless engine running the test-ride scene, with helpers to hold keys and read the bike.
#include <gtest/gtest.h>

#include <functional>

#include "game/GameManager.h"
#include "platform/camera/CameraModule.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Haptics.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiModule.h"
#include "riding/MotoController.h"
#include "riding/StuntsHandler.h"
#include "scenes/TestRideScene.h"

namespace ridetest {

inline constexpr double kFrame = 1.0 / 60.0;

class RideFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::Close();  // a fresh in-memory store per test
        engine::Input::Reset();
        engine::EventSystem::Reset();
        engine::Haptics::ResetCounts();
        engine::SceneManager::ClearRegistry();
        engine::EnsurePhysics(engine_);
        engine_.AddModule<engine::InputModule>();
        engine_.AddModule<engine::UiModule>();
        engine_.AddModule<engine::CameraModule>();
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::EventSystem::Reset();
        engine::PlayerPrefs::Close();
    }

    void Load(const scenes::TestRideOptions& options = {}) {
        // The builder below captures this copy by value, as the registered function outlives the
        // call and `options` may be a temporary. Visuals go off whatever the caller asked for.
        scenes::TestRideOptions o = options;
        o.visuals = false;
        engine::SceneManager::Register(6, "TestRide", [o](engine::Scene& s) { scenes::BuildTestRideWith(s, o); });
        ASSERT_TRUE(engine::SceneManager::LoadScene("TestRide"));
        engine_.Tick(kFrame);
        engine::GameObject* go = engine::GameObject::Find("PlayerBike");
        ASSERT_NE(go, nullptr);
        bike_ = go->GetComponent<TarvelScripts::MotoController>();
        stunts_ = go->GetComponent<TarvelScripts::StuntsHandler>();
        ASSERT_NE(bike_.get(), nullptr);
        Settle();
    }

    // Lets the bike come to rest on its wheels.
    void Settle() { Run(1.0); }

    void Run(double seconds, const std::function<void()>& eachFrame = {}) {
        // Adding 0.5 rounds to the nearest frame, so a quotient just under 60 still gives 60
        // frames, and Run(kFrame) gives one. The callback comes after the tick, so what it writes
        // is first seen by the next frame.
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            engine_.Tick(kFrame);
            if (eachFrame) eachFrame();
        }
    }
    // Runs until `done` or the time is up; returns whether `done` became true.
    bool RunUntil(double seconds, const std::function<bool()>& done) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            // The tick comes before the check, so one frame passes even if `done` already holds.
            engine_.Tick(kFrame);
            if (done()) return true;
        }
        return false;
    }

    static void Hold(engine::KeyCode key, bool down) { engine::Input::FeedKey(key, down); }

    // Adds a manager of type T on a new object; it becomes the current instance.
    template <class T>
    T* AddManager(const char* name) {
        return engine::GameObject::Create(name)->AddComponent<T>();
    }

    TarvelScripts::MotoController& bike() { return *bike_; }
    TarvelScripts::StuntsHandler& stunts() { return *stunts_; }
    engine::Rigidbody& body() { return *bike_->rb; }
    float Speed() { return glm::length(body().velocity()); }
    // Signed, unlike Speed: below zero the bike is rolling backwards.
    float ForwardSpeed() { return glm::dot(body().velocity(), bike_->transform().forward()); }
    glm::vec3 Position() { return bike_->transform().position(); }
    float Heading() { return bike_->transform().eulerAngles().y; }
    // Degrees of roll off upright, 0..180.
    float Tilt() { return glm::degrees(std::acos(glm::clamp(bike_->transform().up().y, -1.0f, 1.0f))); }

    // Declared first and so destroyed last, after the refs to components in its scene.
    engine::Engine engine_;
    engine::Ref<TarvelScripts::MotoController> bike_;
    engine::Ref<TarvelScripts::StuntsHandler> stunts_;
};

}  // namespace ridetest
