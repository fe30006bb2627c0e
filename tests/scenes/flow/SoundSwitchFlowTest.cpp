// The settings panel's sound switch silences the ridden bike's engine from the next frame on,
// and brings it back as soon as it is switched on again.
#include <gtest/gtest.h>

#include <memory>

#include "game/BikePlaceholder.h"
#include "game/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/ButtonLookup.h"
#include "platform/ui/UiTestPointer.h"
#include "riding/MotoSound.h"
#include "GameProcess.h"
#include "support/ProcessRunner.h"

namespace {

// Rides an unlocked bike in the open world until its engine is audible, then clicks the sound
// toggle twice and reads the engine source's volume one frame after each click. The first click
// must give exactly zero, so a fade would fail, and the second a positive volume. The settings
// panel is not closed in between, so the switch has to act while the panel is still up.
TEST(SoundSwitchFlowTest, TheSettingsPanelsSoundSwitchSilencesTheEngineAtOnce) {
    testsupport::TempFolder folder;
    scenetest::GameProcess process(folder.path, "OpenWorld");
    for (const auto& go : engine::SceneManager::GetActiveScene().objects()) {
        if (auto* p = go->GetComponent<BikePlaceholder>(); p && p->IsBikeUnlocked) {
            // Assigning the bike here stands in for walking up to it before GetOnBike.
            GameManager::Instance->bikePlaceholder = engine::Ref<BikePlaceholder>(p);
            break;
        }
    }
    GameManager::Instance->GetOnBike();
    engine::Input::FeedKey(engine::KeyCode::W, true);
    process.Tick(90);
    engine::GameObject* bike = GameManager::Instance->RiddenBike();
    ASSERT_NE(bike, nullptr);
    auto* voice = bike->GetComponentInChildren<TarvelScripts::MotoSound>();
    ASSERT_NE(voice, nullptr);
    engine::AudioSource& source = *voice->EngineSource();
    // An engine that was silent all along would also pass the zero check after the first click, so
    // it must be heard first.
    ASSERT_GT(source.volume(), 0.0f);

    ASSERT_TRUE(engine::ClickButtonByName("SettingsButton"));
    process.Tick();
    engine::GameObject* toggle = engine::GameObject::Find("SoundToggle");
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(toggle->activeInHierarchy());
    engine::UiTestPointer::Click(*toggle);
    process.Tick();
    EXPECT_EQ(source.volume(), 0.0f);
    engine::UiTestPointer::Click(*toggle);
    process.Tick();
    EXPECT_GT(source.volume(), 0.0f);
    engine::Input::FeedKey(engine::KeyCode::W, false);
}

}  // namespace
