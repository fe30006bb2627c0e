// Stunt scoring, the stunt HUD and the contact rules on the test-ride bike.
#include <cmath>

#include "GameFakes.h"
#include "RideFixture.h"
#include "ads/AdsManager.h"
#include "game/UIManager.h"
#include "platform/anim/TwoBoneIKConstraint.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Debug.h"
#include "platform/math/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "riding/MotoStatus.h"

namespace ridetest {
namespace {

using TarvelScripts::MotoStatus;

constexpr double kStep = 0.02;

// Adds recording managers to the loaded test-ride scene, so a test can set the stunt fields by
// hand, feed in a contact and then read which failures, sounds and police stops came out of it.
// The scene has to be loaded first, because the ground collider is looked up in it by name.
class StuntFixture : public RideFixture {
protected:
    void SetUp() override {
        RideFixture::SetUp();
        Load();
        game_ = AddManager<RecordingGameManager>("Game");
        police_ = game_->gameObject().AddComponent<RecordingPoliceHandler>();
        // The handler has to be assigned here as well as added as a component, as this is the
        // reference the game manager holds; police_ keeps the same object so tests can read its
        // stops.
        game_->PoliceHandler = police_;
        sound_ = AddManager<RecordingSoundManager>("Sound");
        sound_->Crash = engine::AudioClip::Sine(200.0f, 0.1f);
        ground_ = engine::GameObject::Find("Ground")->GetComponent<engine::Collider>();
        engine::GameObject* car = engine::GameObject::Create("PoliceCar");
        car->tag = "Police";
        // Parked out of the way: the tests hand its collider to OnCollisionEnter themselves and
        // don't need the bike to reach it.
        car->transform().SetPosition({100.0f, 1.0f, 100.0f});
        policeCar_ = car->AddComponent<engine::BoxCollider>();
        // The haptic counts are static and would otherwise carry over from an earlier test.
        engine::Haptics::ResetCounts();
    }

    // Builds a contact by hand from the impact a test wants. The impulse is that impact times the
    // fixed step, so dividing by the same step gives the impact back: with a 0.02 s step, 10 is
    // stored as 0.2.
    engine::Collision Contact(engine::Collider* with, float impact) {
        engine::Collision c;
        c.collider = with;
        c.gameObject = &with->gameObject();
        c.impulse = {0.0f, impact * engine::Time::fixedDeltaTime(), 0.0f};
        return c;
    }
    // A wheelie in progress at this pitch, the body turned to match.
    void MidWheelie(float pitch, float score = 0.0f) {
        stunts().isWheelieActive = true;
        // Cleared so that a test can start a new wheelie on a bike that has crashed before.
        stunts().hasCrashed = false;
        stunts().pitch = pitch;
        stunts().currentScore = score;
        const glm::vec3 e = bike().transform().eulerAngles();
        // Keeps the heading, zeroes the roll and sets the pitch on the body as well as in the
        // field, so the two agree when the contact arrives.
        body().SetRotation(engine::Euler(pitch, e.y, 0.0f));
        // Moving down and forward, so a later check for zero velocity shows that the landing
        // stopped the body.
        body().SetVelocity({0.0f, -2.0f, 6.0f});
    }

    RecordingGameManager* game_ = nullptr;
    RecordingPoliceHandler* police_ = nullptr;
    RecordingSoundManager* sound_ = nullptr;
    engine::Collider* ground_ = nullptr;
    engine::Collider* policeCar_ = nullptr;
};

TEST_F(StuntFixture, HardSteepLandingCrashesWithoutPaying) {
    // Pitch -85 is past the crash angle of -80 and the impact of 10 is past 8, so the landing
    // counts as a crash. The score of 4 would pay 4 at a safe end; cash staying at 0 shows that it
    // was dropped.
    MidWheelie(-85.0f, 4.0f);
    stunts().OnCollisionEnter(Contact(ground_, 10.0f));
    ASSERT_EQ(game_->failures.size(), 1u);
    EXPECT_EQ(game_->failures[0], FailScenario::Crash);
    EXPECT_TRUE(bike().GetComponent<MotoStatus>()->dislodged);
    EXPECT_TRUE(stunts().hasCrashed);
    EXPECT_FALSE(stunts().isWheelieActive);
    EXPECT_EQ(sound_->crashes, 1);
    EXPECT_EQ(GameManager::Cash(), 0);
    // Crashed: a later landing does nothing more.
    stunts().isWheelieActive = true;
    // The wheelie flag has just been raised again, so it is hasCrashed that turns this contact
    // away and not the lack of a stunt.
    stunts().OnCollisionEnter(Contact(ground_, 10.0f));
    EXPECT_EQ(game_->failures.size(), 1u);
}

// Covers the two ways a hard landing ends in a snap: a crash softened by protection, and a pitch
// too shallow to crash. The pitch is limited to -80, so -85 becomes -80 while -30 stays as it is.
TEST_F(StuntFixture, ScrapedLandingSnapsStopsAndPaysOnTheNextStep) {
    struct Case {
        const char* name;
        float pitch;
        bool protection;
        float snappedTo;
    } const cases[] = {
        {"crash angle with protection", -85.0f, true, -80.0f},
        {"shallow scrape keeps its pitch", -30.0f, false, -30.0f},
    };
    for (const Case& c : cases) {
        game_->IsProtectionOn = c.protection;
        // Both cases run on the same bike and recorders, so the counts are emptied for each one,
        // while cash carries over and is compared with its value before the landing.
        game_->failures.clear();
        sound_->scratches = 0;
        engine::Haptics::ResetCounts();
        const int cashBefore = GameManager::Cash();
        MidWheelie(c.pitch, 4.6f);
        stunts().OnCollisionEnter(Contact(ground_, 10.0f));
        EXPECT_TRUE(game_->failures.empty()) << c.name;
        EXPECT_NEAR(stunts().GetPitchAngle(), c.snappedTo, 0.05f) << c.name;
        EXPECT_EQ(body().velocity(), glm::vec3(0.0f)) << c.name;
        EXPECT_EQ(body().angularVelocity(), glm::vec3(0.0f)) << c.name;
        EXPECT_EQ(sound_->scratches, 1) << c.name;
        EXPECT_EQ(engine::Haptics::ImpactCount(engine::HapticImpact::Light), 1) << c.name;
        // The contact itself leaves the stunt running; the end and the payment both come with the
        // next tick, so cash is read after that.
        EXPECT_TRUE(stunts().isWheelieActive) << c.name;
        engine_.Tick(kStep);  // touching the ground ends the wheelie safely: 4.6 pays 5
        EXPECT_FALSE(stunts().isWheelieActive) << c.name;
        EXPECT_EQ(GameManager::Cash(), cashBefore + 5) << c.name;
        Run(2.0);  // let the bike drop back onto its wheels
    }
}

TEST_F(StuntFixture, PoliceContactBustsOnceWithOrWithoutProtection) {
    game_->IsProtectionOn = true;
    engine::LogCapture log;
    MidWheelie(-20.0f, 3.0f);
    // An impact of 0 would be no landing at all on the ground, and protection is on, yet touching
    // the police still fails the run.
    stunts().OnCollisionEnter(Contact(policeCar_, 0.0f));
    // Asserted, not just expected, because the next line reads the first element.
    ASSERT_EQ(game_->failures.size(), 1u);
    EXPECT_EQ(game_->failures[0], FailScenario::Busted);
    ASSERT_EQ(police_->stops.size(), 1u);
    EXPECT_FALSE(police_->stops[0]);  // not survived
    EXPECT_TRUE(bike().GetComponent<MotoStatus>()->dislodged);
    EXPECT_FALSE(stunts().isWheelieActive);
    EXPECT_EQ(sound_->crashes, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Collided with Police"), 1u);
    // A repeat of the same contact must leave the failure, the stop and the crash sound at one
    // each.
    stunts().OnCollisionEnter(Contact(policeCar_, 0.0f));
    EXPECT_EQ(game_->failures.size(), 1u);
    EXPECT_EQ(police_->stops.size(), 1u);
    EXPECT_EQ(sound_->crashes, 1);
}

// Lets the physics engine report the contact instead of calling OnCollisionEnter by hand. No stunt
// is started here, so this also shows that a police contact counts outside a stunt.
TEST_F(StuntFixture, PoliceCarLandingOnTheBikeIsAContactThatBusts) {
    engine::GameObject* car = engine::GameObject::Create("FallingPoliceCar");
    car->tag = "Police";
    car->transform().SetPosition(bike().transform().position() + glm::vec3(0.0f, 2.5f, 0.0f));
    car->AddComponent<engine::Rigidbody>()->SetMass(50.0f);
    car->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 0.6f, 0.6f});
    // A fall of 2.5 m takes about 0.7 s at 9.81 m/s², so two seconds leave plenty of room for the
    // contact.
    ASSERT_TRUE(RunUntil(2.0, [&] { return !game_->failures.empty(); }));
    EXPECT_EQ(game_->failures[0], FailScenario::Busted);
    EXPECT_TRUE(stunts().hasCrashed);
}

// Ends four stunts in a row on one bike. Cash goes 4, 10, 15, 15: 4.5 rounds down to 4 and 5.5 up
// to 6, both to the even number, and the last one, a stoppie, earns nothing.
TEST_F(StuntFixture, SafeEndPaysHalfToEvenAndBestTimesOnlyRise) {
    struct End {
        bool wheelie;
        float time, score;
        int paid;
    } const ends[] = {{true, 2.0f, 4.5f, 4}, {true, 3.0f, 5.5f, 6}, {true, 1.0f, 4.6f, 5}, {false, 2.5f, 0.0f, 0}};
    int cash = 0;
    for (const End& e : ends) {
        stunts().isWheelieActive = e.wheelie;
        stunts().isStoppieActive = !e.wheelie;
        stunts().stuntTime = e.time;
        stunts().currentScore = e.score;
        stunts().EndStuntSafely();
        cash += e.paid;
        EXPECT_EQ(GameManager::Cash(), cash) << e.score;
        // No tick has run since the stunt ended, so the cash text has to be refreshed within
        // EndStuntSafely.
        EXPECT_EQ(UIManager::Instance->CashText->text, std::to_string(cash));
        EXPECT_FALSE(stunts().isWheelieActive || stunts().isStoppieActive);
        EXPECT_FALSE(stunts().isInStuntMode);
    }
    // The later times of 1.0 and 2.5 must not replace 3.0.
    EXPECT_FLOAT_EQ(game_->CurrentBestStuntTime, 3.0f);
    EXPECT_FLOAT_EQ(GameManager::BestStuntTime(), 3.0f);
    // The best single payment of the run, neither the sum of 15 nor the last payment of 0.
    EXPECT_EQ(game_->CurrentRewardEarned, 6);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("BestStuntTime"), 3.0f);
}

TEST_F(StuntFixture, StuntHudShowsScoreTimeAndAngle) {
    UIManager& ui = *UIManager::Instance;
    stunts().isWheelieActive = true;
    stunts().currentScore = 4.6f;
    stunts().stuntTime = 2.04f;
    stunts().pitch = -50.0f;
    stunts().UpdateUI();
    // The label cuts the fraction off while the payment rounds, so 4.6 reads $4 here but would pay
    // 5.
    EXPECT_EQ(ui.CurrentScoreText->text, "$4");
    EXPECT_EQ(ui.StuntTimerText->text, "2.0s");
    // The angle shown is 20 minus the pitch: 20 - (-50) = 70. Yellow covers pitches from -40 down
    // to just short of -70, where red begins.
    EXPECT_EQ(ui.AngleText->text, "70\u00B0");
    EXPECT_EQ(ui.AngleText->color, engine::Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f));
    // Without a running stunt the readouts are left alone.
    stunts().isWheelieActive = false;
    // This pitch would read 95° in red, so an unchanged 70° shows that the update was skipped.
    stunts().pitch = -75.0f;
    stunts().UpdateUI();
    EXPECT_EQ(ui.AngleText->text, "70\u00B0");
    // The panels show with a stunt and hide at its end.
    stunts().ShowStuntUI();
    EXPECT_TRUE(ui.ScoresPanel->activeSelf());
    EXPECT_TRUE(ui.StuntPanel->activeSelf());
    // The wheelie flag is already down at this point, so the panels have to hide even when no
    // stunt is running.
    stunts().EndStuntSafely();
    EXPECT_FALSE(ui.ScoresPanel->activeSelf());
    EXPECT_FALSE(ui.StuntPanel->activeSelf());
}

TEST_F(StuntFixture, TutorialHearsSteepWheeliesAndSafeEnds) {
    auto* tutorial = AddManager<RecordingTutorial>("Tutorial");
    tutorial->DetectWheelie = true;
    stunts().isWheelieActive = true;
    stunts().pitch = -50.0f;
    stunts().UpdateUI();
    EXPECT_EQ(tutorial->steps, 0);  // no ad facade, so not in the tutorial
    AddManager<AdsManager>("Ads");  // "IsTutorial" defaults to 1
    stunts().UpdateUI();
    EXPECT_EQ(tutorial->steps, 1);
    // One flag goes down as the other goes up, so the second step can only come from the safe end
    // and not from another steep wheelie.
    tutorial->DetectWheelie = false;
    tutorial->DetectBrake = true;
    stunts().EndStuntSafely();
    EXPECT_EQ(tutorial->steps, 2);
}

TEST_F(StuntFixture, NoStuntStartsOnceTheRunIsOver) {
    game_->Failed(FailScenario::Stuck);
    bike().wheelieInput = true;
    // The touch controller writes wheelieInput from its own button as frames pass, so a single
    // assignment would not last; the callback raises it again during the run.
    Run(0.2, [&] { bike().wheelieInput = true; });
    EXPECT_FALSE(stunts().isWheelieActive);
    EXPECT_FALSE(UIManager::Instance->ScoresPanel->activeSelf());
}

TEST_F(StuntFixture, ZeroStoppieAngleKeepsTheCentreOfMassFinite) {
    // The maximum angle is the divisor of the centre of mass shift. At pitch 0 a plain division
    // would be 0/0, and the NaN would go into the rigid body; the shift is taken as 0 instead.
    stunts().maxStoppieAngle = 0.0f;
    stunts().isStoppieActive = true;
    bike().stoppieInput = true;
    engine_.Tick(kStep);
    const glm::vec3 com = body().centerOfMass();
    EXPECT_TRUE(std::isfinite(com.x) && std::isfinite(com.y) && std::isfinite(com.z));
}

TEST_F(StuntFixture, StuntPosesBlendInAndReset) {
    auto* rig = engine::GameObject::Create("Rig");
    auto* seated = rig->AddComponent<engine::TwoBoneIKConstraint>();
    auto* raised = rig->AddComponent<engine::TwoBoneIKConstraint>();
    raised->SetWeight(0.0f);
    TarvelScripts::StuntOption pose;
    pose.stuntName = "Superman";
    pose.mappings.push_back({TarvelScripts::LimbPart::LeftLeg, seated, raised});
    pose.mappings.push_back({TarvelScripts::LimbPart::Head, nullptr, nullptr});  // missing constraints are skipped
    stunts().stuntOptions = {pose};

    stunts().ActivateStunt(0, 0.2f);
    // Half of the 0.2 s blend, so both weights should be near 0.5 as one falls and the other
    // rises.
    engine_.Tick(0.1);
    EXPECT_NEAR(seated->weight(), 0.5f, 0.1f);
    EXPECT_NEAR(raised->weight(), 0.5f, 0.1f);
    // Runs past the end of the blend, where the weights must stop at exactly 0 and 1.
    Run(0.3);
    EXPECT_FLOAT_EQ(seated->weight(), 0.0f);
    EXPECT_FLOAT_EQ(raised->weight(), 1.0f);
    // An index past the end only removes the pose.
    stunts().ActivateStunt(5, 0.2f);
    // Read without a tick in between: removing a pose puts the weights back at once, with no
    // blend.
    EXPECT_FLOAT_EQ(seated->weight(), 1.0f);
    EXPECT_FLOAT_EQ(raised->weight(), 0.0f);
    EXPECT_FALSE(stunts()._activeStunt.has_value());
}

}  // namespace
}  // namespace ridetest
