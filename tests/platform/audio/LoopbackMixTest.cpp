// What the player hears, measured on the loopback device's mixed output.
#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/Rotation.h"
#include "platform/audio/SignalTestUtil.h"

using namespace engine;
using namespace audio_test;

namespace {

// The device and the clips made at kRate share one rate, so a measured frequency differs from the
// clip's own only through the source's pitch.
constexpr int kRate = 48000;
constexpr std::size_t kSettle = 1024;  // frames ignored while gains ramp in

// Each test gets a fresh engine with a loopback device and one looping source. Looping matters to
// the measurements: a clip that ran out inside the rendered window would lower its RMS.
class LoopbackMixTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.AddModule<AudioModule>(AudioSettings{AudioSettings::Output::Loopback, "", kRate});
        ASSERT_TRUE(AudioSystem::isLoopback());
        AudioListener::SetVolume(1.0f);
        listener = GameObject::Create("listener")->AddComponent<AudioListener>();
        source = GameObject::Create("source")->AddComponent<AudioSource>();
        source->SetLoop(true);
    }
    // The listener volume is static and outlives the fixture, so a test that leaves it at 0 would
    // silence whatever runs next in this process.
    void TearDown() override { AudioListener::SetVolume(1.0f); }

    // Mixes `seconds` and returns the left channel after the gain ramp.
    std::vector<float> Render(double seconds) {
        // The settling frames are rendered on top of the requested time and then dropped, so the
        // result still covers the full length: 0.25 s renders 12000 + 1024 frames and returns
        // 12000.
        return Channel(AudioSystem::RenderSamples(static_cast<int>(seconds * kRate) + static_cast<int>(kSettle)), 0, kSettle);
    }
    double PlayedRms(AudioClipPtr clip) {
        source->SetClip(std::move(clip));
        source->Play();
        double rms = Rms(Render(0.25));
        source->Stop();
        // Rendered and thrown away, so that anything the stopped voice still adds to the mix is
        // gone before the next measurement starts.
        Render(0.05);
        return rms;
    }

    Engine engine;
    AudioListener* listener = nullptr;
    AudioSource* source = nullptr;
    AudioClipPtr tone = AudioClip::Sine(440.0f, 2.0f, kRate);
};

TEST_F(LoopbackMixTest, PitchScalesTheFrequency) {
    for (float pitch : {0.5f, 1.0f, 2.0f, 3.0f}) {
        source->SetPitch(pitch);
        source->SetClip(tone);
        source->Play();
        double hz = ZeroCrossingFrequency(Render(0.3), kRate);
        // The tolerance is half a percent of the expected value, so it grows with pitch: 2.2 Hz at
        // pitch 1 and 6.6 Hz at pitch 3.
        EXPECT_NEAR(hz, 440.0 * pitch, 440.0 * pitch * 0.005) << "pitch " << pitch;
        source->Stop();
    }
}

TEST_F(LoopbackMixTest, SourceAndListenerVolumesScaleTheAmplitude) {
    double full = PlayedRms(tone);
    // An assertion rather than an expectation, because every ratio below divides by this level and
    // would mean nothing if the reference were close to silence.
    ASSERT_GT(full, 0.05);
    struct Case {
        float volume, master, ratio;
    };
    // The two volumes multiply, so 0.5 with 0.5 gives 0.25, and a zero on either side silences the
    // sound whatever the other one is.
    for (Case c : {Case{0.5f, 1.0f, 0.5f}, Case{1.0f, 0.5f, 0.5f}, Case{0.5f, 0.5f, 0.25f}, Case{0.25f, 1.0f, 0.25f},
                   Case{1.0f, 0.0f, 0.0f}, Case{0.0f, 1.0f, 0.0f}}) {
        source->SetVolume(c.volume);
        AudioListener::SetVolume(c.master);
        EXPECT_NEAR(PlayedRms(tone) / full, c.ratio, 0.01) << "volume " << c.volume << " master " << c.master;
    }
}

TEST_F(LoopbackMixTest, OneShotsOverlapEachOtherAndTheMainClip) {
    source->SetClip(AudioClip::Sine(300.0f, 2.0f, kRate, 0.2f));
    source->Play();
    source->PlayOneShot(AudioClip::Sine(500.0f, 0.5f, kRate, 0.2f));
    source->PlayOneShot(AudioClip::Sine(700.0f, 0.5f, kRate, 0.2f), 0.5f);
    EXPECT_EQ(source->oneShotCount(), 2);

    // In 0.2 s the three tones complete 60, 100 and 140 whole cycles, so each falls on its own DFT
    // bin and does not leak into the others. The window also ends well before the 0.5 s one-shots
    // do.
    std::vector<float> mix = Render(0.2);
    double a300 = ToneAmplitude(mix, kRate, 300.0);
    EXPECT_GT(a300, 0.05);
    EXPECT_NEAR(ToneAmplitude(mix, kRate, 500.0) / a300, 1.0, 0.05);
    EXPECT_NEAR(ToneAmplitude(mix, kRate, 700.0) / a300, 0.5, 0.05);  // its volume scale
}

TEST_F(LoopbackMixTest, OneShotsEndAfterTheirLengthAndFreeTheirVoices) {
    source->PlayOneShot(AudioClip::Sine(500.0f, 0.5f, kRate));
    source->PlayOneShot(AudioClip::Sine(700.0f, 0.3f, kRate));
    EXPECT_TRUE(source->isPlaying());
    // After 0.4 s the 0.3 s sound is over and the 0.5 s one still runs; by 0.6 s both have ended.
    // The source loops, but that must not keep one-shots alive.
    engine.RunFor(0.4, 0.1);
    EXPECT_EQ(source->oneShotCount(), 1);
    engine.RunFor(0.2, 0.1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioSystem::activeVoices(), 0);
}

TEST_F(LoopbackMixTest, MutedSourceKeepsPlayingSilently) {
    source->SetClip(tone);
    source->Play();
    source->SetMute(true);
    EXPECT_LT(Rms(Render(0.2)), 1e-4);
    engine.RunFor(0.5, 0.1);
    EXPECT_TRUE(source->isPlaying());
    // The 0.2 s rendered above does not count: the position follows engine time, so it reads 0.5
    // and not 0.7.
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);

    source->SetMute(false);
    EXPECT_GT(Rms(Render(0.2)), 0.1);
}

TEST_F(LoopbackMixTest, DisabledSourceIsSilentAndRefusesToPlay) {
    LogCapture log;
    source->SetClip(tone);
    source->Play();
    source->SetEnabled(false);
    // Disabling takes effect at once, with no tick in between.
    EXPECT_FALSE(source->isPlaying());
    EXPECT_LT(Rms(Render(0.1)), 1e-4);

    source->Play();
    source->PlayOneShot(tone);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_LT(Rms(Render(0.1)), 1e-4);
    EXPECT_EQ(log.Count(LogLevel::Warning, "disabled audio source"), 1u);  // once, not per call
}

TEST_F(LoopbackMixTest, EnablingASourceWithPlayOnAwakeStartsItsClip) {
    source->SetClip(tone);
    source->SetEnabled(false);
    // Play is never called here; becoming enabled is what starts the clip, so the test depends on
    // play-on-awake being on by default.
    source->SetEnabled(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(Rms(Render(0.1)), 0.1);

    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_LT(Rms(Render(0.1)), 1e-4);
}

TEST_F(LoopbackMixTest, SpatialSoundsFadeWithDistanceAndPanByTheListenersFacing) {
    // The reference is taken before the source turns spatial, so it holds the level without any
    // distance or panning effect.
    double flat = PlayedRms(tone);
    source->SetSpatial(true);
    source->transform().SetPosition({0.0f, 0.0f, 4.0f});
    // Inverse-distance roll-off from 1 m: a quarter of the level at 4 m.
    EXPECT_NEAR(PlayedRms(tone) / flat, 0.25, 0.02);

    struct Case {
        float listenerYaw;
        glm::vec3 sourceAt;
        bool leftLouder;
    };
    // At yaw 0 the listener faces +z with +x on its right. Yaw 90 turns it to face +x, which puts
    // a source at +z on its left; yaw 180 does the same for one at +x.
    for (Case c : {Case{0.0f, {4, 0, 0}, false}, Case{90.0f, {0, 0, 4}, true}, Case{180.0f, {4, 0, 0}, true},
                   Case{-90.0f, {0, 0, 4}, false}}) {
        listener->transform().SetRotation(Euler(0.0f, c.listenerYaw, 0.0f));
        source->transform().SetPosition(c.sourceAt);
        engine.Tick(0.02);
        source->SetClip(tone);
        source->Play();
        // Render returns the left channel only, so the mix is fetched directly and both sides are
        // measured over the same frames.
        std::vector<float> stereo = AudioSystem::RenderSamples(kRate / 5);
        double left = Rms(Channel(stereo, 0, kSettle)), right = Rms(Channel(stereo, 1, kSettle));
        // The side expected to be louder is always the numerator, so one threshold serves both
        // directions.
        EXPECT_GT(c.leftLouder ? left / right : right / left, 2.0) << "listener yaw " << c.listenerYaw;
        source->Stop();
    }
}

TEST_F(LoopbackMixTest, ClipPlayedAtAPointCleansUpAfterItself) {
    AudioSource::PlayClipAtPoint(AudioClip::Sine(440.0f, 0.25f, kRate), {0.0f, 0.0f, 1.0f}, 0.8f);
    EXPECT_GT(Rms(Render(0.1)), 0.05);
    EXPECT_NE(GameObject::Find("One shot audio"), nullptr);
    // Engine time, not rendering, ends the sound: 0.4 s passes the 0.25 s length, after which both
    // the temporary object and its voice must be gone.
    engine.RunFor(0.4, 0.05);
    EXPECT_EQ(GameObject::Find("One shot audio"), nullptr);
    EXPECT_EQ(AudioSystem::activeVoices(), 0);
}

}  // namespace
