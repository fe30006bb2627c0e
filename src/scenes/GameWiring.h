#pragma once
// Connects the game's parts that cannot see each other's headers (the ad facade sits below the
// game-scene controller) and hands them what the configuration says.
namespace scenes {

void ConnectGameParts();

}  // namespace scenes
