// Playing state of sources with and without a sound device.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/audio/SignalTestUtil.h"

using namespace engine;
using namespace audio_test;

namespace {

// No audio module is added by default, so unless a test opens a device, playing state advances
// through engine frames alone.
class SourceStateTest : public ::testing::Test {
protected:
    void TearDown() override { AudioSystem::Close(); }

    // Must stay declared before source: members are initialised in declaration order, and the
    // object is created while this engine exists.
    Engine engine;
    AudioSource* source = GameObject::Create("source")->AddComponent<AudioSource>();
    AudioClipPtr second = AudioClip::Sine(440.0f, 1.0f, 8000);
};

TEST_F(SourceStateTest, ClipEndsAfterItsLengthOverThePitchInRealTime) {
    Time::SetTimeScale(0.0f);  // sound runs on real time, like the device
    for (float pitch : {0.5f, 1.0f, 2.0f}) {
        source->SetPitch(pitch);
        source->SetClip(second);
        source->Play();
        // Pitch divides the duration, so the one-second clip lasts 2 s at 0.5 and 0.5 s at 2. The
        // checks fall 0.05 s either side of that end: at pitch 2 it still plays at 0.45 s and has
        // stopped by 0.55 s.
        double end = 1.0 / pitch;
        engine.RunFor(end - 0.05, 0.01);
        EXPECT_TRUE(source->isPlaying()) << "pitch " << pitch;
        engine.RunFor(0.1, 0.01);
        EXPECT_FALSE(source->isPlaying()) << "pitch " << pitch;
        EXPECT_EQ(source->time(), 0.0f);
    }
}

TEST_F(SourceStateTest, PitchChangedMidwayAppliesFromThatMoment) {
    source->SetClip(second);
    source->Play();
    engine.RunFor(0.5, 0.01);
    source->SetPitch(2.0f);
    engine.RunFor(0.2, 0.01);
    // The first 0.5 s counts at pitch 1 and the next 0.2 s at pitch 2, giving 0.5 + 0.4 = 0.9. The
    // remaining 0.1 s of clip then takes 0.05 s, so the 0.06 s run below finishes it.
    EXPECT_NEAR(source->time(), 0.9f, 1e-3f);
    engine.RunFor(0.06, 0.01);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SourceStateTest, LoopingClipWrapsAndNeverEnds) {
    source->SetLoop(true);
    source->SetClip(second);
    source->Play();
    engine.RunFor(2.5, 0.05);
    EXPECT_TRUE(source->isPlaying());
    // 2.5 s into a one-second loop is two full passes and half of a third.
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
}

TEST_F(SourceStateTest, SettingsAreHeldInTheirRanges) {
    struct Case {
        float pitchIn, pitchHeld, volumeIn, volumeHeld;
    };
    // Pitch is held in 0 to 3 and volume in 0 to 1. NaN compares false with everything, so a plain
    // clamp cannot be relied on for it; it becomes pitch 1 and volume 0.
    for (Case c : {Case{5.0f, 3.0f, 2.0f, 1.0f}, Case{-1.0f, 0.0f, -0.5f, 0.0f}, Case{1.5f, 1.5f, 0.3f, 0.3f},
                   Case{NAN, 1.0f, NAN, 0.0f}}) {
        source->SetPitch(c.pitchIn);
        source->SetVolume(c.volumeIn);
        EXPECT_EQ(source->pitch(), c.pitchHeld);
        EXPECT_EQ(source->volume(), c.volumeHeld);
    }
}

TEST_F(SourceStateTest, MissingDeviceWarnsOnceAndEverySoundIsSilent) {
    // Capturing starts before the open, so the single warning counted at the end has to cover the
    // failed open and all the calls after it.
    LogCapture log;
    EXPECT_FALSE(AudioSystem::OpenDevice("no such sound card"));
    EXPECT_FALSE(AudioSystem::isOpen());

    source->SetClip(second);
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(second);
    source->SetPitch(2.0f);
    source->SetMute(true);
    AudioSource::PlayClipAtPoint(second, {1, 2, 3});
    engine.RunFrames(10, 0.02);

    // Without a device the source still keeps its playing state, so game logic that polls it
    // behaves the same; only the rendered output is empty.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(AudioSystem::RenderSamples(256).empty());
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), 1u);
    EXPECT_TRUE(log.Contains("without sound"));
}

TEST_F(SourceStateTest, DefaultDeviceEitherOpensOrFallsBackWithOneWarning) {
    LogCapture log;
    {
        // The inner scope destroys this engine, and its module with it, before the final check
        // that the device is closed.
        Engine game;
        game.AddModule<AudioModule>();
        auto* engineSound = GameObject::Create("bike")->AddComponent<AudioSource>();
        engineSound->SetLoop(true);
        engineSound->SetClip(second);
        engineSound->Play();
        game.RunFrames(5, 0.02);
        EXPECT_TRUE(engineSound->isPlaying());
        // Machines with and without sound hardware both pass: the expected warning count follows
        // from whether the device opened.
        EXPECT_EQ(log.Count(LogLevel::Warning, ""), AudioSystem::isOpen() ? 0u : 1u);
    }
    EXPECT_FALSE(AudioSystem::isOpen());  // the module closes what it opened
}

TEST_F(SourceStateTest, DeviceOpenedAfterPlaybackBeganPicksTheSoundUp) {
    AudioClipPtr tone = AudioClip::Sine(440.0f, 2.0f, 48000);
    source->SetLoop(true);
    source->SetClip(tone);
    source->Play();
    engine.RunFrames(3, 0.02);
    engine.AddModule<AudioModule>(AudioSettings{AudioSettings::Output::Loopback, "", 48000});
    // The source began playing before any device existed, so a frame is run after the module
    // arrives to let the sound reach the mix.
    engine.Tick(0.02);
    EXPECT_GT(Rms(Channel(AudioSystem::RenderSamples(4800), 0, 1024)), 0.1);
}

// The device opened on a worker thread becomes the game's only on the main thread (at the end
// of a frame that finds it ready, or when waited for), and the sound already playing is heard.
TEST_F(SourceStateTest, DeviceOpenedInTheBackgroundIsTakenOverOnTheMainThread) {
    AudioClipPtr tone = AudioClip::Sine(440.0f, 2.0f, 48000);
    source->SetLoop(true);
    source->SetClip(tone);
    source->Play();
    AudioSettings settings{AudioSettings::Output::Loopback, "", 48000};
    settings.openInBackground = true;
    auto& audio = engine.AddModule<AudioModule>(settings);
    // Holds even if the worker has already finished, because no frame has run and nothing has
    // waited for the device yet.
    EXPECT_FALSE(AudioSystem::isOpen());
    audio.WaitForDevice();
    ASSERT_TRUE(AudioSystem::isOpen());
    engine.Tick(0.02);
    EXPECT_GT(Rms(Channel(AudioSystem::RenderSamples(4800), 0, 1024)), 0.1);
}

}  // namespace
