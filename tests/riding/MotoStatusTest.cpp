// The rider state on the test-ride bike: city impacts, throw-off and return, stand and park.
#include <glm/geometric.hpp>

#include "GameFakes.h"
#include "RideFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Debug.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "riding/MotoStatus.h"

namespace ridetest {
namespace {

using TarvelScripts::MotoStatus;

// Loads the ride and adds recording managers in city mode, then borrows the ground's collider so
// that hand-made collisions refer to a real object.
class StatusFixture : public RideFixture {
protected:
    void SetUp() override {
        RideFixture::SetUp();
        Load();
        game_ = AddManager<RecordingGameManager>("Game");
        game_->OpenWorldMode = true;
        sound_ = AddManager<RecordingSoundManager>("Sound");
        // The recorder counts only a non-null clip equal to Crash, so without this clip the crash
        // count would stay 0.
        sound_->Crash = engine::AudioClip::Sine(200.0f, 0.1f);
        wall_ = engine::GameObject::Find("Ground")->GetComponent<engine::Collider>();
    }

    MotoStatus& status() { return *bike().GetComponent<MotoStatus>(); }
    // Tests pass this straight to OnCollisionEnter, which makes the impact speed exact instead of
    // leaving it to the physics step. The velocity lies along one axis, so its length equals the
    // given speed.
    engine::Collision Hit(float speed) {
        engine::Collision c;
        c.collider = wall_;
        c.gameObject = &wall_->gameObject();
        c.relativeVelocity = {0.0f, 0.0f, -speed};
        return c;
    }

    RecordingGameManager* game_ = nullptr;
    RecordingSoundManager* sound_ = nullptr;
    engine::Collider* wall_ = nullptr;
};

TEST_F(StatusFixture, CityImpactCrashesOnlyAboveThresholdAndWithoutProtection) {
    struct Case {
        bool city;
        bool protection;
        bool ragdoll;
        float speed;
        bool logged;
        bool crash;
    };
    const Case cases[] = {
        {true, false, true, 20.0f, false, false},   // exactly the threshold is not enough
        {true, false, true, 20.1f, true, true},
        {true, true, true, 20.1f, true, false},     // protection: logged, nothing else
        {false, false, true, 60.0f, false, false},  // the track never crashes on impact
        {true, false, false, 60.0f, false, false},  // no ragdoll template, no impact crash
    };
    // All cases share one bike and one set of managers, so flags and records are put back before
    // each impact. No frame runs inside the loop, so only the immediate effects of the impact are
    // checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "city " << c.city << " protection " << c.protection << " speed " << c.speed);
        game_->OpenWorldMode = c.city;
        game_->IsProtectionOn = c.protection;
        game_->IsGameOver = false;
        game_->failures.clear();
        sound_->crashes = 0;
        status().dislodged = false;
        // A copy of the template is kept because one case empties it; it is restored right after
        // the impact so that later cases can crash again.
        const engine::Prefab saved = status().ragdollPrefab;
        if (!c.ragdoll) status().ragdollPrefab = {};
        engine::LogCapture log;
        status().OnCollisionEnter(Hit(c.speed));
        status().ragdollPrefab = saved;
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "Collision detected with impact: "), c.logged ? 1u : 0u);
        EXPECT_EQ(status().dislodged, c.crash);
        EXPECT_EQ(sound_->crashes, c.crash ? 1 : 0);
        // An assert, not an expect, because the next check reads the first element.
        ASSERT_EQ(game_->failures.size(), c.crash ? 1u : 0u);
        if (c.crash) {
            EXPECT_EQ(game_->failures[0], FailScenario::Crash);
        }
    }
}

TEST_F(StatusFixture, ThrownOffRiderLeavesWithTheBikeAndComesBack) {
    // The bike moves at 8 along z, so a thrown body faster than 4 in that direction shows that it
    // took over motion from the bike instead of starting at rest.
    body().SetVelocity({0.0f, 0.0f, 8.0f});
    status().OnCollisionEnter(Hit(25.0f));
    ASSERT_TRUE(status().dislodged);
    Run(kFrame);
    ASSERT_TRUE(status().instantiatedRagdoll);
    auto* thrown = status().instantiatedRagdoll->GetComponentInChildren<engine::Rigidbody>();
    ASSERT_NE(thrown, nullptr);
    EXPECT_GT(thrown->velocity().z, 4.0f);
    EXPECT_TRUE(bike().enabled());  // the switch waits a moment
    Run(0.3);
    EXPECT_FALSE(bike().enabled());

    // Clearing the flag is the way back: the ragdoll goes within a frame, while the controller
    // returns after the same short wait as before.
    status().dislodged = false;
    Run(kFrame);
    EXPECT_FALSE(status().instantiatedRagdoll);
    Run(0.3);
    EXPECT_TRUE(bike().enabled());
    // The centre of mass must be back at the bike's own offset, or the bike would handle
    // differently after a fall.
    EXPECT_LT(glm::length(body().centerOfMass() - bike().centerOfMassOffset), 1e-4f);
}

// Both writes happen before the next frame, so no change is left for it to act on. Half a second
// outlasts the delay of the controller switch, so a late reaction would show as well.
TEST_F(StatusFixture, SetAndClearedWithinOneFrameDoesNothing) {
    status().dislodged = true;
    status().dislodged = false;
    Run(0.5);
    EXPECT_FALSE(status().instantiatedRagdoll);
    EXPECT_TRUE(bike().enabled());
}

TEST_F(StatusFixture, ParkedBikeLeansOnItsStandFrozenAndStandsUpAgain) {
    status().onBike = false;
    Run(0.3);
    EXPECT_LT(bike().customSteerAxis, -0.5f);  // bars turned to the left lock
    EXPECT_FALSE(bike().enabled());
    // The controller is already off by now; the extra time lets the lean reach its final angle
    // before the pose is compared.
    Run(1.5);
    const glm::vec3 e = bike().transform().eulerAngles();
    EXPECT_NEAR(e.z, MotoStatus::kParkedRollDegrees, 0.01f);
    // With all axes frozen, physics cannot tip the leaning bike over.
    EXPECT_EQ(body().constraints(), engine::RigidbodyConstraints::FreezeAll);

    status().onBike = true;
    Run(0.4);
    EXPECT_TRUE(bike().enabled());
    EXPECT_EQ(body().constraints(), engine::RigidbodyConstraints::None);
    const float roll = bike().transform().eulerAngles().z;
    // A slight lean the other way may read as 359.7 degrees, so the shorter way round is taken:
    // 360 - 359.7 = 0.3.
    EXPECT_LT(std::min(roll, 360.0f - roll), 0.5f);
}

}  // namespace
}  // namespace ridetest
