// The city scene played briefly: its controller finds the chase on its own object, and the
// minimap and the traffic follow whoever the player is, on foot or on the bike.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "game/BikePlaceholder.h"
#include "game/GameManager.h"
#include "game/PoliceHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/physics/Rigidbody.h"
#include "platform/sdk/Minimap.h"
#include "platform/sdk/TrafficSystem.h"
#include "platform/ui/ButtonLookup.h"
#include "platform/ui/Joystick.h"
#include "riding/MobileButtonHandler.h"
#include "riding/MobileController.h"
#include "scenes/OpenWorldScene.h"
#include "CityRide.h"

namespace {

// Plays the city on foot and on the free bike, and checks what has to keep up with the player: the
// minimap and traffic targets, the chase camera, and the bike's own heading and lean. Each test
// walks to the free placeholder, clicks the get-on button and ticks a frame before it reads
// RiddenBike. From there the bike is driven either through its touch buttons or through fed keys,
// and the results are sampled frame by frame. Anything that shapes the start of the ride, such as
// the bike's start position, must be changed before that click.
class OpenWorldFlowTest : public scenetest::CityRide {};

TEST_F(OpenWorldFlowTest, MinimapAndTrafficFollowThePlayerOnFootAndOnTheBike) {
    ASSERT_TRUE(GameManager::Instance);
    GameManager& game = Game();
    EXPECT_TRUE(game.OpenWorldMode);
    ASSERT_TRUE(game.PoliceHandler) << "the chase sits on the controller's object";
    ASSERT_TRUE(game.Minimap && game.trafficComponent);
    // The walker's object is only switched off during the ride, so this same address is expected
    // as the target again after getting off.
    engine::Transform* player = &game.Player->transform();
    EXPECT_EQ(game.Minimap->target(), player);
    EXPECT_EQ(game.trafficComponent->player.get(), player);
    engine::GameObject* police = nullptr;
    // The car is expected to be inactive, and the scene's list holds inactive objects too.
    for (const auto& go : engine::SceneManager::GetActiveScene().objects()) {
        if (go->name == "PoliceCar") police = go.get();
    }
    ASSERT_TRUE(police);
    EXPECT_EQ(police->tag, "Police");
    EXPECT_FALSE(police->activeSelf()) << "the police car waits until a chase";

    BikePlaceholder* free = FreePlaceholder();
    ASSERT_TRUE(free);
    ASSERT_TRUE(WalkTo(*free));
    ASSERT_TRUE(engine::ClickButtonByName("GetOnBikeButton"));
    Tick();
    engine::GameObject* bike = game.RiddenBike();
    ASSERT_TRUE(bike);
    EXPECT_EQ(game.Minimap->target(), &bike->transform());
    EXPECT_EQ(game.trafficComponent->player.get(), &bike->transform());

    // A short ride, then a stop and off again.
    auto* touch = bike->GetComponent<TarvelScripts::MobileController>();
    // A button is held by copying its own direction into buttonPressed and let go by writing 0, so
    // the test need not know which sign means forward.
    touch->forward->buttonPressed = touch->forward->direction;
    Tick(90);
    touch->forward->buttonPressed = 0;
    // Brakes until the get-off button appears, for at most 1200 frames; if it never does, the
    // click after the loop fails the test. The brake is decided anew each frame and dropped at a
    // speed of 0.2 or less, so that backward is not held on a bike that has all but stopped.
    for (int frame = 0; frame < 60 * 20 && !engine::FindActiveButton("GetOffBikeButton"); ++frame) {
        touch->backward->buttonPressed =
            glm::length(bike->GetComponent<engine::Rigidbody>()->velocity()) > 0.2f ? touch->backward->direction : 0;
        Tick();
    }
    touch->backward->buttonPressed = 0;
    ASSERT_TRUE(engine::ClickButtonByName("GetOffBikeButton"));
    Tick();
    EXPECT_TRUE(game.Player->activeSelf());
    EXPECT_EQ(game.Minimap->target(), player);
    EXPECT_EQ(game.trafficComponent->player.get(), player);
    EXPECT_FALSE(game.PoliceHandler->isChasing);
    EXPECT_FALSE(game.IsGameOver);
}

// The first bike set down with its back 3 m from a building's wall: the chase camera, 6.5 m
// behind, would stand inside the building. It is pulled in short of the wall instead, with a
// clear view of the bike.
TEST_F(OpenWorldFlowTest, TheChaseCameraStaysOutOfTheBuildings) {
    // A reference to the game's own start point, so moving it below changes where the ride begins.
    engine::Transform& start = *Game().BikeStartPos;
    engine::RaycastHit wall;
    ASSERT_TRUE(engine::Physics::Raycast(start.position() + glm::vec3(0.0f, 1.0f, 0.0f), start.right(), wall, 200.0f,
                                         engine::Physics::DefaultRaycastLayers, engine::QueryTriggerInteraction::Ignore));
    // A nearly level normal means an upright face. It also leaves the flattened normal below with
    // enough length to be normalized.
    ASSERT_LT(std::abs(wall.normal.y), 0.1f) << "a wall: " << wall.gameObject->name;
    const glm::vec3 away = glm::normalize(glm::vec3(wall.normal.x, 0.0f, wall.normal.z));
    // The bike keeps its height and faces straight out from the wall. A wall hit at x = 10 with
    // normal (-1, 0, 0) puts it at x = 7 looking along -x, its back to the wall.
    start.SetPositionAndRotation({wall.point.x + away.x * 3.0f, start.position().y, wall.point.z + away.z * 3.0f},
                                 engine::LookRotation(away));

    BikePlaceholder* free = FreePlaceholder();
    ASSERT_TRUE(free);
    ASSERT_TRUE(WalkTo(*free));
    ASSERT_TRUE(engine::ClickButtonByName("GetOnBikeButton"));
    process_->Tick();
    ASSERT_TRUE(Game().RiddenBike());
    // The frames below judge the main camera, so the chase camera must be the one driving it.
    ASSERT_EQ(engine::VirtualCamera::Live(), Game().ThirdPersonCam.get());
    const engine::Transform& ridden = Game().RiddenBike()->transform();
    int blocked = 0;
    std::string what;
    for (int frame = 0; frame < 120; ++frame) {
        process_->Tick();
        const glm::vec3 eye = engine::Camera::main()->transform().position();
        const glm::vec3 pivot = ridden.position() + glm::vec3(0.0f, 1.0f, 0.0f);
        const glm::vec3 way = eye - pivot;
        engine::RaycastHit hit;
        // Cast from one unit above the bike's position out to the camera, so a hit is something
        // standing between the two.
        if (engine::Physics::Raycast(pivot, glm::normalize(way), hit, glm::length(way),
                                     engine::Physics::DefaultRaycastLayers, engine::QueryTriggerInteraction::Ignore)) {
            ++blocked;
            what = hit.gameObject ? hit.gameObject->name : "?";
        }
        // Also catches a camera that touches or sits in a collider, which the ray may not report.
        // One frame can count twice, which does no harm as the total must be zero.
        if (engine::Physics::CheckSphere(eye, 0.1f, engine::Physics::DefaultRaycastLayers,
                                         engine::QueryTriggerInteraction::Ignore)) {
            ++blocked;
            what = "the camera standing in it";
        }
    }
    EXPECT_EQ(blocked, 0) << "frames with the bike hidden behind " << what;
    // Being pulled in must not end with the camera on top of the bike.
    EXPECT_GT(glm::distance(engine::Camera::main()->transform().position(), ridden.position()), 1.5f);
}

// Up to 60 km/h along the street from the start, then a full steer held for a second: the bike
// turns well short of the buildings' way, at most 40 degrees, and stays upright.
TEST_F(OpenWorldFlowTest, AFullSteerAtSixtyTurnsAtMostFortyDegreesInASecond) {
    BikePlaceholder* free = FreePlaceholder();
    ASSERT_TRUE(free);
    ASSERT_TRUE(WalkTo(*free));
    ASSERT_TRUE(engine::ClickButtonByName("GetOnBikeButton"));
    process_->Tick();
    ASSERT_TRUE(Game().RiddenBike());
    const engine::Transform& bike = Game().RiddenBike()->transform();
    const auto* body = Game().RiddenBike()->GetComponent<engine::Rigidbody>();
    // Velocity is in metres per second: 60 / 3.6 is about 16.7.
    const float target = 60.0f / 3.6f;
    engine::Input::FeedKey(engine::KeyCode::W, true);
    for (int frame = 0; frame < 60 * 10 && glm::length(body->velocity()) < target; ++frame) process_->Tick();
    ASSERT_GE(glm::length(body->velocity()), target);
    const float start = bike.eulerAngles().y;
    engine::Input::FeedKey(engine::KeyCode::D, true);
    float lowestUp = 1.0f;
    for (int frame = 0; frame < 60; ++frame) {
        // The throttle is held only while the speed is under the target, so the turn is measured
        // near 60 km/h and not while still speeding up.
        engine::Input::FeedKey(engine::KeyCode::W, glm::length(body->velocity()) < target);
        process_->Tick();
        // The y of the bike's up vector is the cosine of its tilt: 1 when upright, and 0.8 at
        // about 37 degrees. Keeping the lowest value catches a fall that has righted itself by the
        // last frame.
        lowestUp = std::min(lowestUp, bike.up().y);
    }
    engine::Input::FeedKey(engine::KeyCode::D, false);
    engine::Input::FeedKey(engine::KeyCode::W, false);
    // The remainder takes out the wrap at 360, so a turn from 350 to 20 counts as 30 and not as
    // 330.
    EXPECT_LE(std::abs(std::remainder(bike.eulerAngles().y - start, 360.0f)), 40.0f);
    EXPECT_GT(lowestUp, 0.8f) << "leans, does not fall";
    EXPECT_FALSE(Game().IsGameOver);
}

}  // namespace
