// A headless run is silent and cheap: it opens no sound device and synthesises no sound.
#include <gtest/gtest.h>

#include "platform/app/LaunchOptions.h"
#include "platform/app/PlatformModules.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/EventSystem.h"
#include "scenes/SceneRegistry.h"

namespace {

TEST(HeadlessAudioTest, ARideAndASceneChangeOpenNoDeviceAndMakeNoSound) {
    const int before = engine::AudioClip::SynthesisedCount();
    engine::PlayerPrefs::Close();
    engine::Input::Reset();
    engine::EventSystem::Reset();
    engine::SceneManager::ClearRegistry();
    {
        engine::Engine engine;
        engine::InstallPlatformModules(engine, false, engine::LaunchOptions{});  // as a headless game run
        scenes::RegisterAll();
        engine::SceneManager::LoadScene("TestRide");
        engine.RunFrames(30, 1.0 / 60.0);
        engine::Input::FeedKey(engine::KeyCode::W, true);
        engine.RunFrames(180, 1.0 / 60.0);
        bool anyPlaying = false;
        for (engine::AudioSource* s : engine::AudioSource::All()) anyPlaying = anyPlaying || s->isPlaying();
        EXPECT_TRUE(anyPlaying) << "the engine sound plays, unheard";
        engine::SceneManager::LoadScene("Arena");
        engine.RunFrames(60, 1.0 / 60.0);
        EXPECT_FALSE(engine::AudioSystem::isOpen());
        engine::Input::Reset();
    }
    engine::EventSystem::Reset();
    EXPECT_EQ(engine::AudioClip::SynthesisedCount(), before);
    // The clips are there all the same, with their lengths, ready to be made when heard.
    EXPECT_NEAR(engine::ClipLibrary::Get("crash")->length(), 1.2f, 1e-3f);
}

}  // namespace
