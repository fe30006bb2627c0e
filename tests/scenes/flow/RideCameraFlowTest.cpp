// The ride's cameras in the track scene: turning on the spot, turning while creeping, backed up
// to the barrier and riding the track, the camera never stands inside the bike or its rider.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/BikePlaceholder.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "scenes/ArenaScene.h"
#include "GameProcess.h"

namespace {

using scenetest::GameProcess;
using engine::KeyCode;

constexpr float kCameraRadius = 0.1f;  // about the near plane: closer than this to a surface shows inside it
constexpr float kLimbRadius = 0.15f;   // rider's bones to the outside of the body (m)

struct Key {
    int frame;
    KeyCode key;
    bool down;
};

enum class Wall { Far, Behind, Right };

struct Script {
    const char* name;
    int cameraMode;     // switches after getting on: 0 chase, 1 side
    Wall wall;          // where the barrier stands at the start of the ride
    std::vector<Key> keys;
    int frames;
    int spinAt = -1;    // the bike turns half round on the spot at this frame
};

void PrintTo(const Script& script, std::ostream* os) { *os << script.name; }

class RideCameraFlowTest : public ::testing::TestWithParam<Script> {
protected:
    RideCameraFlowTest() {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        dataDir_ = std::filesystem::temp_directory_path() / ("ride_camera_" + std::to_string(stamp));
        std::filesystem::create_directories(dataDir_);
        process_ = std::make_unique<GameProcess>(dataDir_, scenes::kArenaSceneName);
    }
    ~RideCameraFlowTest() override {
        process_.reset();
        engine::Input::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }

    static GameManager& Game() { return *GameManager::Instance; }

    // Moves the start up to the nearest barrier to its side: its back half a metre from it, or
    // its right side 0.7 m from it, along it.
    static bool StartAtTheBarrier(Wall where) {
        engine::Transform& start = *Game().BikeStartPos;
        const glm::vec3 from = start.position() + glm::vec3(0.0f, 0.8f, 0.0f);
        engine::RaycastHit wall;
        bool found = false;
        for (glm::vec3 side : {start.right(), -start.right()}) {
            engine::RaycastHit hit;
            if (engine::Physics::Raycast(from, side, hit, 60.0f, engine::Physics::DefaultRaycastLayers,
                                         engine::QueryTriggerInteraction::Ignore) &&
                (!found || hit.distance < wall.distance)) {
                wall = hit;
                found = true;
            }
        }
        if (!found) return false;
        const glm::vec3 away = glm::normalize(glm::vec3(wall.normal.x, 0.0f, wall.normal.z));
        const float gap = where == Wall::Behind ? 0.5f + 1.1f : 0.7f;  // the wall to the bike's origin (m)
        glm::quat heading = engine::LookRotation(away);
        if (where == Wall::Right) {
            heading = engine::LookRotation(glm::cross(away, glm::vec3(0.0f, 1.0f, 0.0f)));
            if (glm::dot(heading * glm::vec3(1.0f, 0.0f, 0.0f), away) > 0.0f) {
                heading = engine::LookRotation(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), away));
            }
        }
        start.SetPositionAndRotation({wall.point.x + away.x * gap, start.position().y, wall.point.z + away.z * gap},
                                     heading);
        return true;
    }

    // Stands the walker beside the free bike and gets on.
    engine::GameObject* GetOn() {
        BikePlaceholder* free = nullptr;
        for (const auto& go : engine::SceneManager::GetActiveScene().objects()) {
            if (auto* p = go->GetComponent<BikePlaceholder>(); p && p->IsBikeUnlocked) free = p;
        }
        if (!free) return nullptr;
        Game().Player->transform().SetPosition(free->transform().position() + free->transform().right() * 1.2f);
        process_->Tick(10);
        if (Game().bikePlaceholder.get() != free) return nullptr;
        Game().GetOnBike();
        process_->Tick();
        return Game().RiddenBike();
    }

    // How far `eye` stands inside the bike's colliders or the rider's body (m); 0 when outside.
    static float Inside(const engine::GameObject& bike, glm::vec3 eye) {
        float depth = 0.0f;
        std::vector<engine::Collider*> colliders;
        bike.GetComponentsInChildren(colliders);
        for (const engine::Collider* c : colliders) {
            const engine::Bounds b = c->bounds();
            const glm::vec3 gap = b.extents + glm::vec3(kCameraRadius) - glm::abs(eye - b.center);
            depth = std::max(depth, std::min({gap.x, gap.y, gap.z}));
        }
        // The rider's body: the box round its bones in the bike's axes.
        engine::GameObject* rider = nullptr;
        for (engine::Transform* child : bike.transform().children()) {
            if (child->gameObject().name == "Rider") rider = &child->gameObject();
        }
        if (!rider) return depth;
        glm::vec3 lo(1e9f), hi(-1e9f);
        std::function<void(const engine::Transform&)> grow = [&](const engine::Transform& t) {
            const glm::vec3 p = bike.transform().InverseTransformPoint(t.position());
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            for (const engine::Transform* c : t.children()) grow(*c);
        };
        for (const engine::Transform* c : rider->transform().children()) grow(*c);
        const glm::vec3 local = bike.transform().InverseTransformPoint(eye);
        const glm::vec3 margin(kLimbRadius + kCameraRadius);
        const glm::vec3 gap = glm::min(local - (lo - margin), (hi + margin) - local);
        return std::max(depth, std::min({gap.x, gap.y, gap.z}));
    }

    std::filesystem::path dataDir_;
    std::unique_ptr<GameProcess> process_;
};

TEST_P(RideCameraFlowTest, TheCameraStaysOutsideTheBikeAndTheRider) {
    const Script& script = GetParam();
    if (script.wall != Wall::Far) {
        ASSERT_TRUE(StartAtTheBarrier(script.wall)) << "no barrier beside the start";
    }
    engine::GameObject* bike = GetOn();
    ASSERT_TRUE(bike);
    for (int mode = 0; mode < script.cameraMode; ++mode) Game().SwitchCamera();
    float worst = 0.0f;
    int worstFrame = -1;
    for (int frame = 0; frame < script.frames; ++frame) {
        for (const Key& k : script.keys) {
            if (k.frame == frame) engine::Input::FeedKey(k.key, k.down);
        }
        if (frame == script.spinAt) {
            engine::Transform& b = bike->transform();
            b.SetRotation(engine::AngleAxis(180.0f, {0.0f, 1.0f, 0.0f}) * b.rotation());
        }
        process_->Tick();
        const float depth = Inside(*bike, engine::Camera::main()->transform().position());
        if (depth > worst) {
            worst = depth;
            worstFrame = frame;
        }
    }
    EXPECT_EQ(worst, 0.0f) << "the camera stood " << worst << " m inside at frame " << worstFrame;
}

// Turning on the spot: full steer held at a standstill (along the barrier, the side camera's
// way is blocked a few decimetres from the bike); creeping: a short throttle with the
// steer held, into the barrier; riding: throttle and a steer to one side then the other; spun
// round: the sharpest turn on the spot there is, a half turn between two frames.
const std::vector<Key> kTurnOnTheSpot = {{0, KeyCode::A, true}};
const std::vector<Key> kCreepTurning = {{0, KeyCode::D, true}, {30, KeyCode::W, true}, {200, KeyCode::W, false}};
const std::vector<Key> kRide = {{0, KeyCode::W, true},   {120, KeyCode::A, true}, {180, KeyCode::A, false},
                                {240, KeyCode::D, true}, {300, KeyCode::D, false}, {360, KeyCode::W, false},
                                {360, KeyCode::S, true}};

INSTANTIATE_TEST_SUITE_P(
    Scripts, RideCameraFlowTest,
    ::testing::Values(Script{"ChaseTurnOnTheSpot", 0, Wall::Far, kTurnOnTheSpot, 360},
                      Script{"SideTurnOnTheSpot", 1, Wall::Far, kTurnOnTheSpot, 360},
                      Script{"ChaseCreepTurning", 0, Wall::Far, kCreepTurning, 600},
                      Script{"SideCreepTurning", 1, Wall::Far, kCreepTurning, 600},
                      Script{"ChaseBackToTheBarrier", 0, Wall::Behind, kTurnOnTheSpot, 360},
                      Script{"SideBackToTheBarrier", 1, Wall::Behind, kCreepTurning, 600},
                      Script{"SideRightAlongTheBarrier", 1, Wall::Right, kTurnOnTheSpot, 360},
                      Script{"ChaseRide", 0, Wall::Far, kRide, 480}, Script{"SideRide", 1, Wall::Far, kRide, 480},
                      Script{"ChaseSpunRound", 0, Wall::Far, {}, 240, 120},
                      Script{"SideSpunRound", 1, Wall::Far, {}, 240, 120}),
    [](const ::testing::TestParamInfo<Script>& info) { return std::string(info.param.name); });

}  // namespace
