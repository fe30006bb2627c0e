#pragma once
// The city played through its controls: walking the on-foot player to a parked bike, getting
// on, and riding the bike with its touch controls (throttle, brake, steering stick).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "game/BikePlaceholder.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/ButtonLookup.h"
#include "platform/ui/Joystick.h"
#include "riding/MobileButtonHandler.h"
#include "riding/MobileController.h"
#include "scenes/OpenWorldScene.h"
#include "GameProcess.h"

namespace scenetest {

class CityRide : public ::testing::Test {
protected:
    CityRide() {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        dataDir_ = std::filesystem::temp_directory_path() / ("city_flow_" + std::to_string(stamp));
        std::filesystem::create_directories(dataDir_);
        Restart();
    }
    // A fresh game process on the same data folder, in the city on foot.
    void Restart() {
        process_.reset();
        bike_ = nullptr;
        process_ = std::make_unique<GameProcess>(dataDir_, scenes::kOpenWorldSceneName);
    }
    ~CityRide() override {
        process_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }

    static GameManager& Game() { return *GameManager::Instance; }
    void Tick(int frames = 1) { process_->Tick(frames); }
    void Run(double seconds) { Tick(static_cast<int>(seconds / GameProcess::kFrame + 0.5)); }

    static BikePlaceholder* FreePlaceholder() {
        for (const auto& go : engine::SceneManager::GetActiveScene().objects()) {
            if (auto* p = go->GetComponent<BikePlaceholder>(); p && p->IsBikeUnlocked) return p;
        }
        return nullptr;
    }

    // Walks straight at the placeholder with the move stick until it is the one in reach.
    bool WalkTo(BikePlaceholder& target) {
        engine::Joystick* stick = engine::GameObject::Find("MoveJoystick")->GetComponent<engine::Joystick>();
        for (int frame = 0; frame < 60 * 60; ++frame) {
            if (Game().bikePlaceholder.get() == &target) break;
            const glm::vec3 to = target.transform().position() - Game().Player->transform().position();
            const float cameraYaw = engine::GameObject::FindWithTag("MainCamera")->transform().eulerAngles().y;
            const float angle = std::atan2(to.x, to.z) - glm::radians(cameraYaw);
            stick->SetInput({std::sin(angle), std::cos(angle)});
            Tick();
        }
        stick->SetInput(glm::vec2(0.0f));
        Tick(10);
        return Game().bikePlaceholder.get() == &target;
    }

    // Walks to the free bike and gets on; the ride starts on the street south of the plaza.
    engine::GameObject* GetOnFreeBike() {
        BikePlaceholder* free = FreePlaceholder();
        if (!free || !WalkTo(*free) || !engine::ClickButtonByName("GetOnBikeButton")) return nullptr;
        Tick();
        bike_ = Game().RiddenBike();
        return bike_;
    }

    TarvelScripts::MobileController& Controls() const { return *bike_->GetComponent<TarvelScripts::MobileController>(); }
    float BikeSpeed() const { return glm::length(bike_->GetComponent<engine::Rigidbody>()->velocity()); }

    void Throttle(bool on) { Controls().forward->buttonPressed = on ? Controls().forward->direction : 0; }
    void Brake(bool on) { Controls().backward->buttonPressed = on ? Controls().backward->direction : 0; }
    void Steer(float x) { Controls().joystick->SetInput({x, 0.0f}); }

    // Brakes to a standstill (or until `seconds` run out).
    void StopBike(double seconds = 20.0) {
        Throttle(false);
        Steer(0.0f);
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && BikeSpeed() > 0.2f; ++frame) {
            Brake(BikeSpeed() > 0.2f);
            Tick();
        }
        Brake(false);
    }

    // Steers toward `point` on the ground, with full throttle while `throttle`.
    void RideToward(glm::vec3 point, bool throttle = true) {
        const glm::vec3 to = point - bike_->transform().position();
        const glm::vec3 f = bike_->transform().forward();
        const float error = std::atan2(f.x * to.z - f.z * to.x, f.x * to.x + f.z * to.z);  // + when the point lies left
        Steer(std::clamp(-error * 2.0f, -1.0f, 1.0f));
        Throttle(throttle);
    }

    std::filesystem::path dataDir_;
    std::unique_ptr<GameProcess> process_;
    engine::GameObject* bike_ = nullptr;
};

}  // namespace scenetest
