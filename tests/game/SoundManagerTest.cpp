/*
 * Drives a SoundManager inside a running Engine and judges it by what its audio sources and
 * PlayerPrefs report afterwards. The sound and music switches live in PlayerPrefs, so a test can
 * change them through the manager or by writing the key directly, and the next call obeys the new
 * value. Effects show up as one-shots counted on SoundSource, while music is read from the playing
 * and mute state of MusicSource. Bikes are separate objects that the manager has to find for
 * itself, which is why no test hands one to it.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/EngineSoundSwitch.h"
#include "game/SoundManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/Random.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuilder.h"

namespace soundtest {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A bike's engine sound as the switchboard sees it.
class FakeEngineSound : public EngineSoundSwitch {
public:
    // Stays null until Bike() fills it in.
    engine::AudioSource* source = nullptr;
    engine::AudioSource* EngineSource() const override { return source; }
};

class SoundManagerTest : public ::testing::Test {
protected:
    // The store is closed before the manager exists, so switches left by an earlier test cannot
    // decide how this one starts. The sources and clips are assigned after AddComponent returns,
    // as nothing is played before a test asks for it.
    SoundManagerTest() {
        engine::PlayerPrefs::Close();
        engine::GameObject* go = engine::GameObject::Create("SoundManager");
        sound_ = go->AddComponent<SoundManager>();
        sound_->SoundSource = Source(*go);
        sound_->MusicSource = Source(*go);
        sound_->Button = engine::AudioClip::Sine(800.0f, 0.05f);
        sound_->Crash = engine::AudioClip::Sine(120.0f, 0.3f);
        // At 30 s the clip far outlasts the 0.5 s the mute test runs, so it cannot end by itself
        // there.
        sound_->PoliceSiren = engine::AudioClip::Sine(600.0f, 30.0f);
    }
    ~SoundManagerTest() override {
        engine::AudioSystem::Close();
        engine::PlayerPrefs::Close();
    }

    static engine::AudioSource* Source(engine::GameObject& go) {
        auto* source = go.AddComponent<engine::AudioSource>();
        // With this off, a source that plays was started by a call and not by waking up.
        source->playOnAwake = false;
        return source;
    }
    // A bike with an engine source; `active` false parks it hidden.
    engine::AudioSource& Bike(bool active) {
        engine::GameObject* bike = engine::GameObject::Create("Bike");
        auto* engineSound = bike->AddComponent<FakeEngineSound>();
        engineSound->source = Source(*bike);
        // Deactivating the object leaves the source's own enabled flag alone, so a test can tell a
        // bike that was reached from one that was passed over.
        bike->SetActive(active);
        return *engineSound->source;
    }
    // Counts one-shots of whatever clip, so crashes and scratches raise it as well as button
    // clicks.
    int Clicks() { return sound_->SoundSource->oneShotCount(); }
    void Run(double seconds) { engine_.RunFor(seconds, kFrame); }

    // Members are built before the constructor body and destroyed after the destructor body, so
    // the engine exists both when the objects are created and when audio is closed.
    engine::Engine engine_;
    SoundManager* sound_ = nullptr;
};

TEST_F(SoundManagerTest, SwitchesAreOnOnlyForAStoredOneAndDefaultOn) {
    struct Case {
        const char* name;
        bool stored;
        int value;
        bool on;
    };
    // The stored 2 is the telling row: a non-zero test would read it as on, but just 1 counts. The
    // value in the absent row is never written.
    const Case cases[] = {{"absent", false, 0, true}, {"1", true, 1, true}, {"0", true, 0, false}, {"2", true, 2, false}};
    for (const char* key : {"IsSoundOn", "IsMusicOn"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(key) + " " + c.name);
            // Clears what the previous row stored; without it the absent row for a key could read
            // an old value.
            engine::PlayerPrefs::DeleteKey(key);
            if (c.stored) engine::PlayerPrefs::SetInt(key, c.value);
            const bool on = std::string(key) == "IsSoundOn" ? SoundManager::IsSoundOn() : SoundManager::IsMusicOn();
            EXPECT_EQ(on, c.on);
        }
    }
    // Opposite values are written so that a setter using the other's key would show up.
    SoundManager::SetIsSoundOn(false);
    SoundManager::SetIsMusicOn(true);
    // The fallback of -1 separates a stored 0 from a key that was never written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsSoundOn", -1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsMusicOn", -1), 1);
}

TEST_F(SoundManagerTest, EffectsPlayOnlyWhileSoundIsOnAndOverlap) {
    sound_->PlaySound(sound_->Crash);
    // No frame runs between the two calls, so a count of 2 means the second did not replace or
    // wait for the first.
    sound_->PlaySound(sound_->Crash);
    EXPECT_EQ(Clicks(), 2);
    sound_->PlaySound(nullptr);
    EXPECT_EQ(Clicks(), 2);

    engine::PlayerPrefs::SetInt("IsSoundOn", 2);
    sound_->PlaySound(sound_->Crash);
    sound_->PlayButtonSound();
    EXPECT_EQ(Clicks(), 2);

    engine::PlayerPrefs::SetInt("IsSoundOn", 1);
    // Clicks() reads through SoundSource, so it cannot be called from here on; the test passes if
    // the call below returns.
    sound_->SoundSource = nullptr;
    sound_->PlaySound(sound_->Crash);  // skipped without a source
}

TEST_F(SoundManagerTest, ScratchPicksOneOfTheTwoClipsFromTheSharedRandomStream) {
    sound_->Scratch = engine::AudioClip::Sine(300.0f, 0.2f);
    sound_->Scratch2 = nullptr;  // only a pick of the first one is heard
    int firsts = 0;
    for (int i = 0; i < 40; ++i) {
        // Draws the next number, then rewinds the stream so PlayScratchSound draws the same one. A
        // draw of 0 picks Scratch and raises the count by one; a draw of 1 picks the null Scratch2
        // and leaves it as it was.
        const auto state = engine::Random::state();
        const bool first = engine::Random::Range(0, 2) == 0;
        engine::Random::SetState(state);
        sound_->PlayScratchSound();
        firsts += first ? 1 : 0;
        EXPECT_EQ(Clicks(), firsts);
    }
    // Both outcomes have to occur in the 40 rounds, or the comparison above would have covered one
    // clip alone.
    EXPECT_GT(firsts, 0);
    EXPECT_LT(firsts, 40);
}

TEST_F(SoundManagerTest, SwitchingSoundClicksOnlyWhenOnAndReachesOnlyActiveBikes) {
    engine::AudioSource& ridden = Bike(true);
    engine::AudioSource& parked = Bike(false);

    sound_->setSound(false);
    // The click follows the new value of the switch: turning sound off is silent, turning it on is
    // heard.
    EXPECT_EQ(Clicks(), 0);
    EXPECT_FALSE(SoundManager::IsSoundOn());
    EXPECT_FALSE(ridden.enabled());
    EXPECT_TRUE(parked.enabled());

    sound_->setSound(true);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsSoundOn", -1), 1);
    EXPECT_TRUE(ridden.enabled());
}

TEST_F(SoundManagerTest, MutingMusicKeepsTheSirenRunningAndANeverStartedSirenSilent) {
    sound_->PlayMusic(sound_->PoliceSiren);
    engine::AudioSource& music = *sound_->MusicSource;
    ASSERT_TRUE(music.isPlaying());

    sound_->setMusic(false);
    EXPECT_EQ(Clicks(), 1);  // effects are on
    EXPECT_TRUE(music.mute());
    // Lets time pass while muted, to show that the siren keeps running and is not paused or
    // stopped.
    Run(0.5);
    EXPECT_TRUE(music.isPlaying());
    sound_->setMusic(true);
    EXPECT_FALSE(music.mute());
    EXPECT_TRUE(music.isPlaying());

    // Stopped first, so that the later unmute has nothing running to bring back: switching music
    // on must not start a clip.
    music.Stop();
    sound_->setMusic(false);
    sound_->PlayMusic(sound_->PoliceSiren);  // a chase starting with music off
    EXPECT_FALSE(music.isPlaying());
    sound_->setMusic(true);
    EXPECT_FALSE(music.isPlaying());

    SoundManager::SetIsSoundOn(false);
    // The earlier setMusic calls have already clicked, so the check compares against the count at
    // this point and not zero.
    const int before = Clicks();
    sound_->setMusic(false);
    EXPECT_EQ(Clicks(), before);  // no click with effects off
}

TEST_F(SoundManagerTest, SceneStartSetsTheTogglesFromTheStoredSwitches) {
    engine::GameObject* canvas = engine::UiBuilder::CreateCanvas("Settings");
    sound_->SoundToggle = engine::UiBuilder::CreateToggle(canvas->transform(), "Sound", {0.5f, 0.5f}, {0.0f, 0.0f},
                                                          {60.0f, 60.0f}, true);
    sound_->MusicToggle = engine::UiBuilder::CreateToggle(canvas->transform(), "Music", {0.5f, 0.5f}, {0.0f, 80.0f},
                                                          {60.0f, 60.0f}, true);
    sound_->BindToggles();
    sound_->MusicSource->SetMute(true);  // as authored
    engine::AudioSource& ridden = Bike(true);
    // The music key is left unset and so reads as on, which matches its toggle. Only the sound
    // toggle, created on, has to change at scene start.
    engine::PlayerPrefs::SetInt("IsSoundOn", 0);

    Run(kFrame);
    EXPECT_FALSE(sound_->SoundToggle->isOn());
    EXPECT_FALSE(ridden.enabled());  // the changed toggle ran its handler
    EXPECT_TRUE(sound_->MusicToggle->isOn());
    EXPECT_FALSE(sound_->MusicSource->mute());  // unchanged toggle, yet the stored switch holds

    // Changing the toggle after start goes through the bound handler, which stores the switch and
    // mutes the source together.
    sound_->MusicToggle->SetIsOn(false);
    EXPECT_FALSE(SoundManager::IsMusicOn());
    EXPECT_TRUE(sound_->MusicSource->mute());
}

TEST_F(SoundManagerTest, TheNewestManagerIsCurrent) {
    EXPECT_EQ(SoundManager::Instance.get(), sound_);
    // The newer manager takes over as soon as it is added, with no frame run in between.
    auto* newer = engine::GameObject::Create("SoundManager2")->AddComponent<SoundManager>();
    EXPECT_EQ(SoundManager::Instance.get(), newer);
}

}  // namespace
}  // namespace soundtest
