// The police chase on a small fixture: a bike on the ground, a car with a body and a minimap
// icon, spawn points, the chase HUD and the siren's music source.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/PoliceHandler.h"
#include "game/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/sdk/MinimapIcon.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"

namespace policetest {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Sets up the state before a chase: the car is inactive, kinematic and without its icon, the HUD
// is hidden and the siren is silent. Tests place spawn points, start or stop the chase, run time
// and compare these same objects afterwards.
class PoliceHandlerTest : public ::testing::Test {
protected:
    PoliceHandlerTest() {
        engine::PlayerPrefs::Close();
        engine::EnsurePhysics(engine_);
        engine::GameObject* ground = engine::GameObject::Create("Ground");
        ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
        // The ground reaches 300 m from the origin in each direction, enough for the car's resting
        // place 200 m away.
        ground->AddComponent<engine::BoxCollider>()->SetSize({600.0f, 1.0f, 600.0f});

        bike_ = engine::GameObject::Create("Bike");
        bike_->transform().SetPosition({0.0f, 0.5f, 0.0f});

        car_ = engine::GameObject::Create("PoliceCar");
        car_->tag = "Police";
        car_->transform().SetPosition({0.0f, 1.0f, -200.0f});
        car_->AddComponent<engine::BoxCollider>()->SetSize({2.0f, 1.5f, 4.5f});
        body_ = car_->AddComponent<engine::Rigidbody>();
        body_->SetIsKinematic(true);
        icon_ = car_->AddComponent<engine::MinimapIcon>();
        icon_->HideIcon();
        car_->SetActive(false);

        engine::GameObject* sounds = engine::GameObject::Create("SoundManager");
        sound_ = sounds->AddComponent<SoundManager>();
        music_ = sounds->AddComponent<engine::AudioSource>();
        // With this off, a playing source in the tests means that the chase started it.
        music_->playOnAwake = false;
        music_->SetLoop(true);
        sound_->MusicSource = music_;
        sound_->PoliceSiren = engine::AudioClip::Sine(600.0f, 2.0f);

        engine::Transform& canvas = engine::UiBuilder::CreateCanvas("Hud")->transform();
        ui_ = engine::UiBuilder::CreateRect(canvas, "PoliceUI", {0.5f, 0.5f}, {0, 0}, {400, 200});
        ui_->SetActive(false);
        // The panel is a child of the chase HUD and holds the text. The handler is given the text
        // but not the panel, although a violation must show the panel too.
        message_ = engine::UiBuilder::CreateRect(ui_->transform(), "ViolationPanel", {0.5f, 0.5f}, {0, 0}, {400, 50});
        message_->SetActive(false);

        // The component is created before its references are filled in. No frame runs until the
        // last of them is set, so its first update finds them in place.
        police_ = engine::GameObject::Create("GameManager")->AddComponent<PoliceHandler>();
        police_->PoliceAiTarget = engine::GameObject::Create("PoliceAiTarget");
        police_->PoliceCar = car_;
        police_->PoliceUI = ui_;
        police_->ViolationText = engine::UiBuilder::CreateText(message_->transform(), "ViolationText", "", {0.5f, 0.5f},
                                                              {0, 0}, {400, 50});
        police_->SurviveTimer = engine::UiBuilder::CreateImage(ui_->transform(), "SurviveTimer", {0.5f, 0.5f}, {0, 0}, {300, 20});
        police_->DistanceBar = engine::UiBuilder::CreateImage(ui_->transform(), "DistanceBar", {0.5f, 0.5f}, {0, 40}, {300, 20});
        police_->carSlider = engine::UiBuilder::CreateSlider(ui_->transform(), "CarSlider", {0.5f, 0.5f}, {0, 80},
                                                             {300, 20}, 0.0f, 1.0f, false);
        Run(kFrame);
    }
    ~PoliceHandlerTest() override {
        // The time scale is reached through a static call, so a test that ends while paused or
        // slowed would otherwise affect the ones after it.
        engine::Time::SetTimeScale(1.0f);
        engine::AudioSystem::Close();
        engine::PlayerPrefs::Close();
    }

    void Run(double seconds) { engine_.RunFor(seconds, kFrame); }

    // Spawn points `distances` metres east of the bike, facing north.
    void SpawnPointsAt(const std::vector<float>& distances) {
        // A second call replaces the handler's list; the objects of the earlier points stay in the
        // scene.
        police_->PoliceSpawnPoints.clear();
        for (float d : distances) {
            engine::GameObject* point = engine::GameObject::Create("Spawn");
            // The points are level with the bike and turned 90 degrees about the vertical axis,
            // the yaw that is later read back from the car.
            point->transform().SetPositionAndRotation(bike_->transform().position() + glm::vec3(d, 0.0f, 0.0f),
                                                      engine::Euler(0.0f, 90.0f, 0.0f));
            police_->PoliceSpawnPoints.emplace_back(&point->transform());
        }
    }
    // The car's standing distance from the bike, along the ground.
    float CarDistance() const {
        const glm::vec3 d = car_->transform().position() - bike_->transform().position();
        // Height is left out, so the car settling on the ground does not change the reading.
        return glm::length(glm::vec2(d.x, d.z));
    }

    engine::Engine engine_;
    engine::GameObject* bike_ = nullptr;
    engine::GameObject* car_ = nullptr;
    engine::Rigidbody* body_ = nullptr;
    engine::MinimapIcon* icon_ = nullptr;
    SoundManager* sound_ = nullptr;
    engine::AudioSource* music_ = nullptr;
    engine::GameObject* ui_ = nullptr;
    engine::GameObject* message_ = nullptr;
    PoliceHandler* police_ = nullptr;
};

// The choice is the smallest distance strictly above the minimum, so 20 wins over 10 and 30
// whatever their order. When no point is far enough the first entry is expected, not the farthest:
// 5, 14 and 10 give index 0. An empty list gives -1.
TEST(PoliceSpawnChoice, NearestPointFartherThanTheMinimumEarlierOnTies) {
    struct Case {
        const char* name;
        std::vector<float> distances;
        int chosen;
    };
    const Case cases[] = {
        {"10/20/30 m", {10.0f, 20.0f, 30.0f}, 1},
        {"30/20/10 m", {30.0f, 20.0f, 10.0f}, 1},
        {"all within 15 m", {5.0f, 14.0f, 10.0f}, 0},
        {"exactly 15 m does not count", {15.0f, 40.0f}, 1},
        {"only exactly 15 m", {15.0f}, 0},
        {"equal distances", {8.0f, 25.0f, 25.0f}, 1},
        {"none", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<glm::vec3> points;
        // Ties also across directions: every other point lies on the other side.
        for (std::size_t i = 0; i < c.distances.size(); ++i) {
            // Odd entries lie on the negative x axis and even ones on the positive z axis. For 8,
            // 25, 25 the two equal points are (-25, 0, 0) and (0, 0, 25), and the earlier one,
            // index 1, must win.
            points.emplace_back(i % 2 ? -c.distances[i] : 0.0f, 0.0f, i % 2 ? 0.0f : c.distances[i]);
        }
        EXPECT_EQ(PoliceHandler::ChooseSpawnPoint(points, glm::vec3(0.0f), 15.0f), c.chosen);
    }
}

TEST(PoliceDistanceBar, EmptyAtTheBikeHalfAt50FullFrom100) {
    // The fill is the distance divided by the range and stops at 1, so 50 of 100 gives 0.5 and 250
    // of 100 still gives 1.
    const std::pair<float, float> cases[] = {{0.0f, 0.0f}, {50.0f, 0.5f}, {100.0f, 1.0f}, {250.0f, 1.0f}};
    for (const auto& [distance, fill] : cases) EXPECT_FLOAT_EQ(PoliceHandler::DistanceFill(distance, 100.0f), fill) << distance;
    EXPECT_FLOAT_EQ(PoliceHandler::DistanceFill(10.0f, 0.0f), 1.0f) << "a zero range never divides by zero";
}

TEST_F(PoliceHandlerTest, AViolationPlacesTheCarShowsTheHudAndSoundsTheSiren) {
    // The point at 10 m is too near, so the car is expected at 20 m, the nearest of the other two.
    SpawnPointsAt({10.0f, 20.0f, 30.0f});
    police_->StartChase(*bike_, "Overspeeding");
    EXPECT_TRUE(police_->isChasing);
    EXPECT_EQ(police_->ViolationText->text, "Traffic Violation: Overspeeding");
    EXPECT_TRUE(message_->activeSelf());
    EXPECT_TRUE(ui_->activeSelf());
    EXPECT_NEAR(CarDistance(), 20.0f, 1e-3f);
    EXPECT_NEAR(car_->transform().eulerAngles().y, 90.0f, 1e-2f);
    EXPECT_TRUE(car_->activeSelf());
    EXPECT_TRUE(icon_->isShown());
    // The body was kinematic while parked. The chase hands it back to physics so that it can move.
    EXPECT_FALSE(body_->isKinematic());
    EXPECT_FLOAT_EQ(police_->chaseTimer, 60.0f);
    EXPECT_EQ(police_->Target.get(), &bike_->transform());
    engine::Transform& aim = police_->PoliceAiTarget->transform();
    // As a child of the bike with no offset, the aim point moves with the bike without being
    // updated each frame.
    EXPECT_EQ(aim.parent(), &bike_->transform());
    EXPECT_EQ(aim.localPosition(), glm::vec3(0.0f));
    EXPECT_TRUE(music_->isPlaying());
    EXPECT_EQ(music_->clip(), sound_->PoliceSiren);

    // A second violation changes nothing of the running chase.
    Run(2.0);
    // After 2 s the timer is clearly below its starting value of 60, so a restarted chase would
    // show up as a jump back.
    const float timer = police_->chaseTimer;
    const glm::vec3 carAt = car_->transform().position();
    police_->StartChase(*bike_, "Reckless Driving");
    EXPECT_EQ(police_->ViolationText->text, "Traffic Violation: Overspeeding");
    EXPECT_FLOAT_EQ(police_->chaseTimer, timer);
    EXPECT_EQ(car_->transform().position(), carAt);
}

TEST_F(PoliceHandlerTest, WithMusicOffTheChaseRunsSilentAndWithoutSpawnPointsTheCarStartsWhereItStood) {
    // The switch is set before the chase starts, because the siren is checked right after the
    // start.
    SoundManager::SetIsMusicOn(false);
    const glm::vec3 stood = car_->transform().position();
    police_->StartChase(*bike_, "Reckless Driving");
    EXPECT_TRUE(police_->isChasing);
    EXPECT_FALSE(music_->isPlaying());
    // No spawn points were added, so there is no place to choose, and the chase must still start
    // without moving the car.
    EXPECT_EQ(car_->transform().position(), stood);
}

TEST_F(PoliceHandlerTest, TheSurviveTimerRunsOnScaledTimeAndEndsTheChaseSurvived) {
    SpawnPointsAt({40.0f});
    police_->StartChase(*bike_, "Overspeeding");
    Run(10.0);
    EXPECT_NEAR(police_->chaseTimer, 50.0f, 0.05f);
    // The bar shows the share of the 60 s that is left, here 50 / 60, or about 0.83.
    EXPECT_NEAR(police_->SurviveTimer->fillAmount(), 50.0f / 60.0f, 1e-3f);

    engine::Time::SetTimeScale(0.0f);  // paused
    Run(5.0);
    EXPECT_NEAR(police_->chaseTimer, 50.0f, 0.05f);
    engine::Time::SetTimeScale(0.5f);
    Run(10.0);
    // Ten seconds at half speed take 5 s off the timer, 50 - 5 = 45, while the pause before it
    // took nothing.
    EXPECT_NEAR(police_->chaseTimer, 45.0f, 0.05f);
    engine::Time::SetTimeScale(1.0f);

    engine::LogCapture log;
    // This leaves about 0.1 s on the timer, so the chase must still be running. The next 0.2 s
    // carry it past zero.
    Run(44.9);
    EXPECT_TRUE(police_->isChasing);
    Run(0.2);
    EXPECT_FALSE(police_->isChasing);
    // The last frame can take the timer below zero, but the bar must not follow it there.
    EXPECT_GE(police_->SurviveTimer->fillAmount(), 0.0f);
    EXPECT_FALSE(ui_->activeSelf());
    EXPECT_FALSE(car_->activeSelf());
    EXPECT_FALSE(icon_->isShown());
    EXPECT_TRUE(body_->isKinematic());
    EXPECT_FALSE(music_->isPlaying());
    // Surviving starts the cooldown, unlike being caught.
    EXPECT_TRUE(police_->isChaseCooldown);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Player survived! Reward cash here."), 1u);
    EXPECT_EQ(police_->PoliceAiTarget->transform().parent(), nullptr) << "the target no longer rides the bike";
}

TEST_F(PoliceHandlerTest, TheDistanceBarAndSliderFollowTheCar) {
    SpawnPointsAt({40.0f});
    police_->StartChase(*bike_, "Overspeeding");
    const std::pair<float, float> cases[] = {{0.0f, 0.0f}, {50.0f, 0.5f}, {100.0f, 1.0f}, {180.0f, 1.0f}};
    for (const auto& [distance, fill] : cases) {
        SCOPED_TRACE(distance);
        // Starting the chase made the body dynamic, so gravity or a contact could shift the car
        // between placing and reading it.
        body_->SetIsKinematic(true);  // held in place for the reading
        // The offset lies along z at the bike's own height, so the distance is exactly the number
        // in the table.
        const glm::vec3 at = bike_->transform().position() + glm::vec3(0.0f, 0.0f, distance);
        car_->transform().SetPosition(at);
        // The bar and the slider are read after one more frame, which gives the handler an update
        // with the car in its new place.
        Run(kFrame);
        EXPECT_NEAR(police_->DistanceBar->fillAmount(), fill, 1e-3f);
        EXPECT_NEAR(police_->carSlider->value(), fill, 1e-3f);
    }
}

TEST_F(PoliceHandlerTest, ACaughtPlayerLeavesTheCarFrozenInViewWithoutACooldown) {
    SpawnPointsAt({30.0f});
    police_->StartChase(*bike_, "Overspeeding");
    Run(1.0);
    // False means the player did not survive. The HUD and siren end as after a survived chase, but
    // the car and its icon stay visible.
    police_->StopChase(false);
    EXPECT_FALSE(police_->isChasing);
    EXPECT_FALSE(ui_->activeSelf());
    EXPECT_TRUE(car_->activeSelf());
    EXPECT_TRUE(icon_->isShown());
    EXPECT_TRUE(body_->isKinematic());
    EXPECT_FALSE(music_->isPlaying());
    EXPECT_FALSE(police_->isChaseCooldown);
    const float timer = police_->chaseTimer;
    Run(2.0);
    EXPECT_FLOAT_EQ(police_->chaseTimer, timer) << "the timer stops with the chase";
}

TEST_F(PoliceHandlerTest, CooldownsHoldOffViolationsUntilTheFirstOneEnds) {
    SpawnPointsAt({30.0f});
    struct Step {
        double at;          // run clock (s) of the action
        const char* action;  // "stop" = a survived stop (get off), "start" = a violation
        bool chasing;       // after the action
    };
    // Getting off with no chase starts the cooldown; a second stop 10 s later adds a routine
    // of its own, and whichever routine ends first clears the flag: the one of the 10 s stop
    // also cuts short the cooldown of the stop at 31 s.
    const Step steps[] = {
        {0.0, "stop", false},  {10.0, "stop", false},  {29.5, "start", false}, {30.5, "start", true},
        {31.0, "stop", false}, {39.5, "start", false}, {40.5, "start", true},
    };
    double clock = 0.0;
    // The cooldown lasts 30 s. The stop at 0 blocks the violation at 29.5 and lets the one at 30.5
    // through. The stop at 31 alone would block until 61, but the routine started at 10 ends at
    // 40, so 39.5 is refused and 40.5 starts a chase.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        // The times in the table count from the start of the test, so only the difference to the
        // previous step is run.
        Run(s.at - clock);
        clock = s.at;
        // Building a string compares the text. Comparing the two character pointers directly would
        // compare addresses.
        if (std::string(s.action) == "stop") {
            police_->StopChase(true);
        } else {
            police_->StartChase(*bike_, "Overspeeding");
        }
        // A refused violation is seen only by the flag staying false, and a stop must clear the
        // flag at once, as no frame runs in between.
        EXPECT_EQ(police_->isChasing, s.chasing);
    }
}

}  // namespace
}  // namespace policetest
