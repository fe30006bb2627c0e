// Getting on and off the bike of a placeholder with the real bike prefab and on-foot character.
#include <cmath>

#include "GameSceneFixture.h"
#include "ads/AdsManager.h"
#include "game/BikePlaceholder.h"
#include "game/UIManager.h"
#include "platform/math/Rotation.h"
#include "platform/sdk/Minimap.h"
#include "riding/GameFakes.h"
#include "riding/StuntsHandler.h"
#include "scenes/prefabs/BikePrefab.h"
#include "scenes/prefabs/OnFootPrefab.h"

namespace gametest {
namespace {

// A scene with one player on foot, one unlocked placeholder and just the HUD parts that a ride
// touches. Tests set game_->bikePlaceholder themselves, in place of walking into the trigger.
class GameManagerRideTest : public GameSceneFixture {
protected:
    GameManagerRideTest() {
        scenes::OnFootPrefabOptions foot;
        foot.visuals = false;
        foot.animator = false;
        player_ = scenes::SpawnOnFoot(foot, {-6.0f, 0.0f, 0.0f});
        game_->Player = player_;
        game_->PlayerContollerThings = {player_};
        bikeControls_ = engine::GameObject::Create("BikeControls");
        bikeControls_->SetActive(false);
        game_->BikeContollerThings = {bikeControls_};
        aiBike_ = engine::GameObject::Create("AiBike");
        // Starts inactive so that a test can see whether a ride switched it on.
        aiBike_->SetActive(false);
        game_->AiBikes = {aiBike_};

        engine::GameObject* start = engine::GameObject::Create("BikeStartPos");
        // This pose differs from the placeholder's in both position and heading (30 against 90
        // degrees), so a pose check shows which of the two a new bike copy was given.
        start->transform().SetPositionAndRotation({0.0f, 0.6f, 10.0f}, engine::Euler(0.0f, 30.0f, 0.0f));
        game_->BikeStartPos = &start->transform();

        engine::GameObject* spot = engine::GameObject::Create("Placeholder");
        spot->transform().SetPositionAndRotation({8.0f, 0.6f, 0.0f}, engine::Euler(0.0f, 90.0f, 0.0f));
        placeholder_ = spot->AddComponent<BikePlaceholder>();
        placeholder_->IsBikeUnlocked = true;
        scenes::BikePrefabOptions bike;
        bike.visuals = false;
        placeholder_->BikeOrignal = scenes::MakeBikePrefab(bike);

        engine::GameObject* hud = engine::GameObject::Create("HUD");
        ui_ = hud->AddComponent<UIManager>();
        ui_->GetonBikeBtn = engine::GameObject::Create("GetOn");
        ui_->GetoffBikeBtn = engine::GameObject::Create("GetOff");
        ui_->GetoffBikeBtn->SetActive(false);
        engine::GameObject* speedPanel = engine::GameObject::Create("SpeedPanel");
        // The text itself stays active; it is this parent panel that is shown and hidden with the
        // ride.
        speedPanel->SetActive(false);
        ui_->SpeedText = engine::GameObject::Create("Speed", &speedPanel->transform())->AddComponent<engine::Text>();
        ui_->ScoresPanel = engine::GameObject::Create("Scores");
        // Gives the new components time to start before a test acts on them.
        Run(0.2);
    }

    // Goes through the text's parent, since the fixture keeps no pointer to the panel.
    bool SpeedPanelShown() const { return ui_->SpeedText->gameObject().transform().parent()->gameObject().activeSelf(); }

    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped. The dot product is the cosine of half the angle between the two, so a tolerance of
    // 1e-4 allows about 1.6 degrees.
    static void ExpectPose(const engine::Transform& t, glm::vec3 position, glm::quat rotation) {
        EXPECT_NEAR(glm::distance(t.position(), position), 0.0f, 1e-3f);
        EXPECT_NEAR(std::abs(glm::dot(t.rotation(), rotation)), 1.0f, 1e-4f);
    }

    engine::GameObject* player_ = nullptr;
    engine::GameObject* bikeControls_ = nullptr;
    engine::GameObject* aiBike_ = nullptr;
    BikePlaceholder* placeholder_ = nullptr;
    UIManager* ui_ = nullptr;
};

TEST_F(GameManagerRideTest, GetOnMakesAFreshCopyAndGetOffPutsThePlayerBesideIt) {
    game_->bikePlaceholder = placeholder_;
    game_->GetOnBike();

    // First ride of the visit: a fresh copy at BikeStartPos, controls switched to the bike.
    engine::GameObject* first = game_->RiddenBike();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(placeholder_->BikeRef.get(), first);
    ExpectPose(first->transform(), game_->BikeStartPos->position(), game_->BikeStartPos->rotation());
    EXPECT_FALSE(placeholder_->gameObject().activeSelf());
    EXPECT_FALSE(player_->activeSelf());
    EXPECT_TRUE(bikeControls_->activeSelf());
    EXPECT_TRUE(aiBike_->activeSelf());  // the track's AI starts with the first ride
    EXPECT_FALSE(ui_->GetonBikeBtn->activeSelf());
    EXPECT_TRUE(ui_->GetoffBikeBtn->activeSelf());
    EXPECT_TRUE(SpeedPanelShown());
    EXPECT_EQ(ui_->SpeedText->text, "0");
    EXPECT_EQ(brain_->updateMethod, engine::BrainUpdateMethod::FixedUpdate);
    EXPECT_EQ(game_->CameraMode, 1);
    EXPECT_TRUE(game_->ThirdPersonCam->enabled());
    EXPECT_FALSE(game_->SideCam->enabled());
    EXPECT_EQ(game_->ThirdPersonCam->Follow.get(), &first->transform());
    EXPECT_EQ(game_->SideCam->LookAt.get(), &first->transform());
    EXPECT_EQ(game_->FirstPersonCam.get(), first->GetComponent<TarvelScripts::StuntsHandler>()->FPCam.get());
    // Haptic pulses serve as a count of accepted presses: a call that is refused must not add one.
    EXPECT_EQ(engine::Haptics::SelectionCount(), 1);
    game_->GetOnBike();  // its placeholder is away with the ride: no second bike
    EXPECT_EQ(game_->RiddenBike(), first);
    EXPECT_EQ(engine::Haptics::SelectionCount(), 1);

    // The bike is free to move during this second, so the pose it is left in is read afterwards
    // and not assumed to be BikeStartPos.
    Run(1.0);
    // Something in the way at 0 degrees: the player goes to the next free spot, 45 degrees.
    const glm::vec3 parked = first->transform().position();
    const glm::quat parkedRotation = first->transform().rotation();
    engine::GameObject* blocker = engine::GameObject::Create("Blocker");
    // Zero degrees points along +x, and the half metre of height puts the box where the search
    // looks for obstacles.
    blocker->transform().SetPosition(parked + glm::vec3(game_->searchRadius, 0.5f, 0.0f));
    blocker->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.2f));
    Run(kFrame);
    // Switched off by hand so that the check after the second ride means something: had it stayed
    // on from the first ride, nobody could tell whether the second one enabled it again.
    aiBike_->SetActive(false);
    game_->GetOffBike();

    EXPECT_TRUE(player_->activeSelf());
    EXPECT_FALSE(bikeControls_->activeSelf());
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(ui_->GetoffBikeBtn->activeSelf());
    EXPECT_FALSE(SpeedPanelShown());
    EXPECT_FALSE(ui_->ScoresPanel->activeSelf());
    EXPECT_EQ(brain_->updateMethod, engine::BrainUpdateMethod::SmartUpdate);
    EXPECT_TRUE(placeholder_->gameObject().activeSelf());
    // The placeholder moves to where the bike was left, which is what makes the next ride start
    // there.
    ExpectPose(placeholder_->gameObject().transform(), parked, parkedRotation);
    // Sine and cosine of 45 degrees are both the square root of 0.5. With a radius of 2 the player
    // would stand about 1.41 along x and 1.41 along z from the bike.
    const float diagonal = game_->searchRadius * std::sqrt(0.5f);
    // Only the heading is taken over, so a bike that is leaning or pitched still leaves the player
    // upright.
    const float heading = engine::EulerAngles(parkedRotation).y;
    ExpectPose(player_->transform(), parked + glm::vec3(diagonal, 0.0f, diagonal), engine::Euler(0.0f, heading, 0.0f));
    game_->GetOffBike();  // already on foot
    // One pulse for getting on and one for getting off; the two refused calls added none.
    EXPECT_EQ(engine::Haptics::SelectionCount(), 2);

    // The next ride: a new copy where the placeholder now stands; the old copy is destroyed.
    Run(0.2);
    // The Ref has to be taken while the copy still exists. It turns null on destruction, which the
    // raw pointer cannot show.
    engine::Ref<engine::GameObject> old = first;
    game_->GetOnBike();
    engine::GameObject* second = game_->RiddenBike();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    ExpectPose(second->transform(), parked, parkedRotation);
    EXPECT_FALSE(aiBike_->activeSelf());  // the AI is enabled once per visit
    // The destruction is checked after a frame has run, not straight after the call.
    Run(kFrame);
    EXPECT_FALSE(old);
}

TEST_F(GameManagerRideTest, NoGettingOffAfterTheRunFailed) {
    game_->bikePlaceholder = placeholder_;
    game_->GetOnBike();
    Run(1.0);
    engine::GameObject* bike = game_->RiddenBike();
    ASSERT_NE(bike, nullptr);
    game_->Failed(FailScenario::Stuck);
    EXPECT_FALSE(ui_->GetoffBikeBtn->activeSelf());
    // Called directly although its button is hidden: the method itself has to refuse once the run
    // has failed, and the bike, the player and the placeholder all stay as they were.
    game_->GetOffBike();
    EXPECT_TRUE(bike->activeSelf());
    EXPECT_FALSE(player_->activeSelf());
    EXPECT_FALSE(placeholder_->gameObject().activeSelf());
}

TEST_F(GameManagerRideTest, CityRidesMoveMinimapAndReleaseThePoliceBeforeTheOldCopyGoes) {
    game_->OpenWorldMode = true;
    auto* police = game_->gameObject().AddComponent<ridetest::RecordingPoliceHandler>();
    game_->PoliceHandler = police;
    game_->Minimap = engine::GameObject::Create("Minimap")->AddComponent<engine::Minimap>();
    game_->bikePlaceholder = placeholder_;

    game_->GetOnBike();
    engine::GameObject* first = game_->RiddenBike();
    EXPECT_FALSE(aiBike_->activeSelf());  // the city has no AI riders to start
    EXPECT_EQ(game_->Minimap->target(), &first->transform());
    police->Target = &first->transform();  // a chase after this bike
    game_->GetOffBike();
    // Exactly one entry means that getting on did not report a stop and that getting off reported
    // it once.
    EXPECT_EQ(police->stops, std::vector<bool>{true});  // ends as survived, chase or not
    EXPECT_EQ(game_->Minimap->target(), &player_->transform());

    game_->GetOnBike();
    // No frame has run since GetOnBike, so the police must have let go of the old bike by the time
    // the call returns.
    EXPECT_FALSE(police->Target);
    EXPECT_EQ(game_->Minimap->target(), &game_->RiddenBike()->transform());
}

TEST_F(GameManagerRideTest, TheTutorialsFirstRideDoesNotStartTheAi) {
    // The flag is set before the AdsManager exists and before the ride. On this track the first
    // ride would otherwise start the AI, as the first test of the fixture shows.
    AdsManager::SetIsTutorial(true);
    engine::GameObject::Create("Ads")->AddComponent<AdsManager>();
    game_->bikePlaceholder = placeholder_;
    game_->GetOnBike();
    EXPECT_NE(game_->RiddenBike(), nullptr);
    EXPECT_FALSE(aiBike_->activeSelf());
}

// Without a placeholder the call must return before its first side effect, so controls, camera,
// buttons and haptics are all checked for being untouched.
TEST_F(GameManagerRideTest, GetOnWithoutAPlaceholderDoesNothing) {
    game_->GetOnBike();
    EXPECT_EQ(game_->RiddenBike(), nullptr);
    EXPECT_FALSE(placeholder_->BikeRef);
    EXPECT_TRUE(placeholder_->gameObject().activeSelf());
    EXPECT_TRUE(player_->activeSelf());
    EXPECT_FALSE(bikeControls_->activeSelf());
    EXPECT_TRUE(ui_->GetonBikeBtn->activeSelf());
    EXPECT_FALSE(game_->firstBikeEquip);
    EXPECT_EQ(game_->CameraMode, 0);
    EXPECT_EQ(brain_->updateMethod, engine::BrainUpdateMethod::SmartUpdate);
    EXPECT_EQ(engine::Haptics::SelectionCount(), 0);

    game_->GetOffBike();  // nor does getting off before any ride
    EXPECT_TRUE(player_->activeSelf());
    EXPECT_EQ(engine::Haptics::SelectionCount(), 0);
}

TEST_F(GameManagerRideTest, StuntButtonsDriveOnlyTheRiddenBike) {
    game_->PerformStunt(1);  // nothing ridden: only the button's pulse
    EXPECT_EQ(engine::Haptics::SelectionCount(), 1);
    game_->bikePlaceholder = placeholder_;
    game_->GetOnBike();
    auto* stunts = game_->RiddenBike()->GetComponent<TarvelScripts::StuntsHandler>();
    // Two default entries are enough for stunt 1 to exist.
    stunts->stuntOptions.resize(2);
    game_->PerformStunt(1);
    EXPECT_TRUE(stunts->_activeStunt.has_value());
    // One pulse from the press without a bike, one from getting on and one from the press that
    // started the stunt.
    EXPECT_EQ(engine::Haptics::SelectionCount(), 3);
}

}  // namespace
}  // namespace gametest
