#pragma once
// Every scene of the game, by build index and name.
namespace scenes {

// First scene 0, router 1, "MainMenu" 2, "Arena" 3, "OpenWorld" 4 (in their own headers).
inline constexpr int kTestRideBuildIndex = 6;

void RegisterAll();

}  // namespace scenes
