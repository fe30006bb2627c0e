#pragma once
// Every scene of the game, by build index and name.
namespace scenes {

inline constexpr int kTestRideBuildIndex = 6;

void RegisterAll();

}  // namespace scenes
