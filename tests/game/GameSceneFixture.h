/*
 * Builds a small playable scene in memory and puts shared engine state back afterwards, so one
 * test's settings do not leak into the next. The constructor first resets static services, then
 * registers the engine modules, then creates the objects and wires their components into the
 * GameManager's fields. A test can still change those fields before it calls Run, which steps the
 * engine in fixed frames. The destructor resets most of the same static state again.
 */
#pragma once
// A headless game scene for the scene controller: physics, UI, cameras and tweens, a ground box
// with its top at y = 0, the three ride cameras, the settings panel and a GameManager. Nothing
// has started until the first Run.
#include <gtest/gtest.h>

#include "game/GameManager.h"
#include "platform/anim/TweenModule.h"
#include "platform/audio/AudioSystem.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraModule.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/device/Haptics.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiModule.h"
#include "services/LumoRemoteConfig.h"

namespace gametest {

// Length of one simulated step in seconds; Run converts a duration into a count of these.
inline constexpr double kFrame = 1.0 / 60.0;

class GameSceneFixture : public ::testing::Test {
protected:
    GameSceneFixture() {
        engine::PlayerPrefs::Close();  // a fresh in-memory store
        engine::Input::Reset();
        engine::EventSystem::Reset();
        engine::Haptics::ResetCounts();
        engine::RenderSettings::Reset();
        services::LumoRemoteConfig::ResetToDefaults();
        engine::EnsurePhysics(engine_);
        engine_.AddModule<engine::InputModule>();
        engine_.AddModule<engine::UiModule>();
        engine_.AddModule<engine::TweenModule>();
        engine_.AddModule<engine::CameraModule>();

        engine::GameObject* ground = engine::GameObject::Create("Ground");
        ground->tag = "Ground";
        ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
        // The box is 1 high and centred at y = -0.5, so it spans -1 to 0; changing the height
        // without the position moves the surface.
        ground->AddComponent<engine::BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});

        engine::GameObject* camera = engine::GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        brain_ = camera->AddComponent<engine::CameraBrain>();

        engine::GameObject* object = engine::GameObject::Create("GameManager");
        game_ = object->AddComponent<GameManager>();
        // The fields can be filled after AddComponent because the manager does not start before
        // the first tick.
        game_->cameraBrain = brain_;
        game_->ThirdPersonCam = AddCamera("ThirdPersonCam");
        game_->SideCam = AddCamera("SideCam");
        game_->EnvLight = engine::GameObject::Create("Sun")->AddComponent<engine::Light>();

        engine::Transform& canvas = engine::UiBuilder::CreateCanvas("Settings")->transform();
        game_->ShadowsToggle = engine::UiBuilder::CreateToggle(canvas, "Shadows", {0, 0}, {0, 0}, {40, 40}, false);
        game_->FrameRateSlider = engine::UiBuilder::CreateSlider(canvas, "FrameRate", {0, 0}, {0, 60}, {200, 30}, 0, 3, true);
        game_->FrameRateText = engine::UiBuilder::CreateText(canvas, "FrameRateText", "", {0, 0}, {0, 120}, {80, 40});
    }
    ~GameSceneFixture() override {
        // The constructor does not set the time scale, so a test that pauses or slows the game
        // relies on this line to restore it.
        engine::Time::SetTimeScale(1.0f);
        engine::Input::Reset();
        engine::EventSystem::Reset();
        engine::AudioSystem::Close();
        engine::PlayerPrefs::Close();
        engine::RenderSettings::Reset();
        services::LumoRemoteConfig::ResetToDefaults();
    }

    engine::VirtualCamera* AddCamera(const char* name) {
        return engine::GameObject::Create(name)->AddComponent<engine::VirtualCamera>();
    }

    // Rounds to the nearest whole frame, so 0.05 s gives 3 frames and 0.005 s gives none. The
    // added 0.5 also keeps a quotient that lands just under a whole number from losing a frame.
    void Run(double seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) engine_.Tick(kFrame);
    }

    // As a member it is constructed before the constructor body runs, so it already exists when
    // the first GameObject is created.
    engine::Engine engine_;
    engine::CameraBrain* brain_ = nullptr;
    GameManager* game_ = nullptr;
};

}  // namespace gametest
