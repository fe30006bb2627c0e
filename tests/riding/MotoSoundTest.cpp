// The engine voice on the test-ride bike follows the sound switch, the run and the throttle.
#include "GameFakes.h"
#include "RideFixture.h"
#include "platform/audio/AudioSource.h"
#include "riding/MotoSound.h"

namespace ridetest {
namespace {

using engine::KeyCode;
using TarvelScripts::MotoSound;

// Both accessors dereference what they look up, so Load() must have run before either is used.
class MotoSoundFixture : public RideFixture {
protected:
    MotoSound& sound() { return *bike().GetComponent<MotoSound>(); }
    engine::AudioSource& source() { return *sound().EngineSource(); }
};

TEST_F(MotoSoundFixture, ThrottleRaisesPitchAndVolumeAndSilenceIsImmediate) {
    Load();
    AddManager<RecordingSoundManager>("Sound");
    ASSERT_NE(sound().EngineSource(), nullptr);
    EXPECT_TRUE(source().enabled());
    Run(2.0);  // idling: half volume, pitch towards 1 + 0.2 × gear
    EXPECT_NEAR(source().volume(), 0.5f, 0.1f);
    // Kept as a baseline, because the exact idle pitch depends on the gear.
    const float idlePitch = source().pitch();

    Hold(KeyCode::W, true);
    Run(3.0);
    EXPECT_GT(source().volume(), 0.8f);
    EXPECT_GT(source().pitch(), idlePitch);

    SoundManager::SetIsSoundOn(false);
    // A single frame is run so that a fade would fail: the volume must be exactly 0 straight away.
    Run(kFrame);
    EXPECT_EQ(source().volume(), 0.0f);
    SoundManager::SetIsSoundOn(true);
    Run(kFrame);
    EXPECT_GT(source().volume(), 0.0f);
    EXPECT_LT(source().volume(), 0.1f);  // eases back

    auto* game = AddManager<RecordingGameManager>("Game");
    // Sound is on and the throttle still held, so only the end of the run can explain the silence.
    game->IsGameOver = true;
    Run(kFrame);
    EXPECT_EQ(source().volume(), 0.0f);
    Hold(KeyCode::W, false);
}

TEST_F(MotoSoundFixture, SourceStartsSwitchedOffWhenSoundIsOff) {
    // Set before Load(), so the source meets the switch as the scene starts.
    SoundManager::SetIsSoundOn(false);
    Load();
    EXPECT_FALSE(source().enabled());
}

}  // namespace
}  // namespace ridetest
