#pragma once
// The scene "MainMenu". Buttons, clicked by name in scripts and tests: on "MainMenuPanel"
// "PlayButton" and "PrivacyButton"; on "ModePanel" (hidden at first) "TrackModeButton" and
// "CityModeButton"; "LoadingPanel" (hidden) covers both during the menu's waits.
namespace engine {
class Scene;
}

namespace scenes {

inline constexpr int kMainMenuBuildIndex = 2;
inline constexpr const char* kMainMenuSceneName = "MainMenu";

void BuildMainMenuScene(engine::Scene& scene);

}  // namespace scenes
