// How a run ends in the real scenes: a bike held against a wall on the track gives up, the
// result panel's restart reloads the scene after its loading panel, a hard hit in the city
// throws the rider off, a fast landing does not, and a police car touching a wheel busts.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <memory>

#include "game/BikePlaceholder.h"
#include "game/GameManager.h"
#include "game/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/ButtonLookup.h"
#include "riding/MobileButtonHandler.h"
#include "riding/MobileController.h"
#include "riding/MotoStatus.h"
#include "scenes/ArenaScene.h"
#include "scenes/OpenWorldScene.h"
#include "GameProcess.h"
#include "support/ProcessRunner.h"

namespace {

using scenetest::GameProcess;

class RunEndFlowTest : public ::testing::Test {
protected:
    ~RunEndFlowTest() override { process_.reset(); }

    void Start(const char* scene) { process_ = std::make_unique<GameProcess>(folder_.path, scene); }
    void Run(double seconds) { process_->Tick(static_cast<int>(seconds / GameProcess::kFrame + 0.5)); }

    static GameManager& Game() { return *GameManager::Instance; }
    static UIManager& Ui() { return *UIManager::Instance; }
    static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }

    // Mounts the first unlocked bike; how the player walks there is the other flow tests' job.
    engine::GameObject* Ride() {
        for (const auto& go : engine::SceneManager::GetActiveScene().objects()) {
            if (auto* p = go->GetComponent<BikePlaceholder>(); p && p->IsBikeUnlocked) {
                Game().bikePlaceholder = engine::Ref<BikePlaceholder>(p);
                break;
            }
        }
        Game().GetOnBike();
        process_->Tick(30);
        return Game().RiddenBike();
    }

    // The bike's heading, level.
    static glm::vec3 Level(glm::vec3 v) { return glm::normalize(glm::vec3(v.x, 0.0f, v.z)); }

    // A fixed wall `away` metres off the bike along `direction`, facing it.
    static void WallAt(engine::GameObject& bike, glm::vec3 direction, float away) {
        const engine::Transform& t = bike.transform();
        engine::GameObject* wall = engine::GameObject::Create("TestWall");
        wall->transform().SetPosition(t.position() + direction * away + glm::vec3(0.0f, 1.5f, 0.0f));
        wall->transform().SetRotation(glm::quatLookAtLH(direction, glm::vec3(0.0f, 1.0f, 0.0f)));
        wall->AddComponent<engine::BoxCollider>()->SetSize({12.0f, 5.0f, 1.0f});
    }

    // Every body of the bike, moved by `offset` and set moving at `velocity`.
    static void Launch(engine::GameObject& bike, glm::vec3 offset, glm::vec3 velocity) {
        std::vector<engine::Rigidbody*> bodies;
        bike.GetComponentsInChildren<engine::Rigidbody>(bodies);
        for (engine::Rigidbody* body : bodies) {
            body->SetPosition(body->position() + offset);
            body->SetVelocity(velocity);
            body->SetAngularVelocity(glm::vec3(0.0f));
        }
    }

    // A flat ground slab tagged as ground, its top at `top`, far above the city so nothing
    // else is in the way.
    static void SlabAt(glm::vec3 top) {
        engine::GameObject* slab = engine::GameObject::Create("TestSlab");
        slab->tag = "Ground";
        slab->transform().SetPosition(top - glm::vec3(0.0f, 0.5f, 0.0f));
        slab->AddComponent<engine::BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});
    }

    static void Throttle(engine::GameObject& bike, bool held) {
        auto* touch = bike.GetComponent<TarvelScripts::MobileController>();
        touch->forward->buttonPressed = held ? touch->forward->direction : 0;
    }

    testsupport::TempFolder folder_;
    std::unique_ptr<GameProcess> process_;
};

TEST_F(RunEndFlowTest, ABikeHeldAgainstAWallFailsOnceAndRestartReloadsTheTrack) {
    Start(scenes::kArenaSceneName);
    engine::GameObject* bike = Ride();
    ASSERT_TRUE(bike);
    WallAt(*bike, Level(bike->transform().forward()), 1.6f);
    process_->Tick();
    Throttle(*bike, true);
    Run(1.5);
    EXPECT_FALSE(Game().IsGameOver) << "not stuck before two seconds";
    Run(2.0);
    ASSERT_TRUE(Game().IsGameOver);
    EXPECT_TRUE(Shown(Ui().StuckPanel));
    EXPECT_FALSE(Shown(Ui().CrashedPanel)) << "no crash rule on the track";
    for (const char* beneath : {"SettingsButton", "PauseButton", "StuntButton1"}) {
        EXPECT_FALSE(engine::ClickButtonByName(beneath)) << beneath << " must lie under the result panel";
    }
    Run(4.0);  // still held against the wall behind the panel
    Throttle(*bike, false);
    EXPECT_TRUE(Shown(Ui().StuckPanel));
    EXPECT_FALSE(Shown(Ui().CrashedPanel));

    // The stopped clock must not hold the loading panel up.
    const int scene = engine::SceneManager::GetActiveScene().buildIndex();
    ASSERT_TRUE(engine::ClickButtonByName("RestartButton"));
    process_->Tick();
    EXPECT_TRUE(Shown(Ui().LoadingPanel));
    Run(GameManager::kLoadingPanelSeconds - 0.3);
    ASSERT_TRUE(GameManager::Instance);
    EXPECT_TRUE(Game().IsGameOver) << "the loading panel stays its full time";
    Run(0.8);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), scenes::kArenaSceneName);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), scene);
    ASSERT_TRUE(GameManager::Instance && UIManager::Instance);
    EXPECT_FALSE(Game().IsGameOver);
    EXPECT_FALSE(Game().RiddenBike());
    EXPECT_FALSE(Shown(Ui().StuckPanel));
    EXPECT_FALSE(Shown(Ui().LoadingPanel));
}

TEST_F(RunEndFlowTest, AHeadOnHitAboveTwentyMetresASecondInTheCityThrowsTheRiderOff) {
    Start(scenes::kOpenWorldSceneName);
    engine::GameObject* bike = Ride();
    ASSERT_TRUE(bike);
    const glm::vec3 ahead = Level(bike->transform().forward());
    WallAt(*bike, ahead, 6.0f);
    std::vector<engine::Rigidbody*> bodies;
    bike->GetComponentsInChildren<engine::Rigidbody>(bodies);
    for (engine::Rigidbody* body : bodies) body->SetVelocity(ahead * 26.0f);  // the wheel meets the wall first
    Run(1.0);
    auto* status = bike->GetComponent<TarvelScripts::MotoStatus>();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->dislodged);
    EXPECT_TRUE(Game().IsGameOver);
    EXPECT_TRUE(Shown(Ui().CrashedPanel));
}

TEST_F(RunEndFlowTest, AFastLandingOnTheWheelsInTheCityIsNoImpact) {
    Start(scenes::kOpenWorldSceneName);
    engine::GameObject* bike = Ride();
    ASSERT_TRUE(bike);
    const glm::vec3 ahead = Level(bike->transform().forward());
    const glm::vec3 ground = bike->transform().position() + glm::vec3(0.0f, 60.0f, 0.0f);
    SlabAt(ground);
    // 3 m up at 25 m/s: the wheels meet the slab at about 26 m/s, far above the impact speed.
    Launch(*bike, ground + glm::vec3(0.0f, 3.0f, 0.0f) - bike->transform().position(), ahead * 25.0f);
    Run(2.0);
    auto* status = bike->GetComponent<TarvelScripts::MotoStatus>();
    ASSERT_TRUE(status);
    EXPECT_LT(bike->transform().position().y - ground.y, 1.5f) << "the bike must have landed";
    EXPECT_FALSE(status->dislodged);
    EXPECT_FALSE(Game().IsGameOver);
    EXPECT_FALSE(Shown(Ui().CrashedPanel));
}

TEST_F(RunEndFlowTest, APoliceCarHittingTheFrontWheelBustsTheRider) {
    Start(scenes::kOpenWorldSceneName);
    engine::GameObject* bike = Ride();
    ASSERT_TRUE(bike);
    const glm::vec3 ahead = Level(bike->transform().forward());
    const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), ahead));
    const glm::vec3 ground = bike->transform().position() + glm::vec3(0.0f, 60.0f, 0.0f);
    SlabAt(ground);
    Launch(*bike, ground - bike->transform().position(), glm::vec3(0.0f));
    Run(0.5);
    ASSERT_FALSE(Game().IsGameOver);

    // A car low enough to reach only the front wheel, coming from the side at 25 m/s.
    const glm::vec3 wheel = bike->transform().TransformPoint(glm::vec3(0.0f, 0.0f, 0.72f));
    engine::GameObject* car = engine::GameObject::Create("TestPoliceCar");
    car->tag = "Police";
    car->transform().SetPosition(glm::vec3(wheel.x, ground.y + 0.26f, wheel.z) + side * 4.0f);
    car->transform().SetRotation(bike->transform().rotation());
    car->AddComponent<engine::BoxCollider>()->SetSize({1.8f, 0.5f, 0.6f});
    auto* carBody = car->AddComponent<engine::Rigidbody>();
    carBody->SetMass(1500.0f);
    carBody->SetUseGravity(false);
    carBody->SetVelocity(-side * 25.0f);
    Run(0.5);
    ASSERT_TRUE(Game().IsGameOver);
    EXPECT_TRUE(Shown(Ui().BustedPanel));
    EXPECT_FALSE(Shown(Ui().CrashedPanel));
}

}  // namespace
