#pragma once
// Build indices the game's own code loads by. The scene registry registers the scenes under them.
namespace SceneIndex {

// The router: the splash hands over to it and every return from a game scene passes it.
inline constexpr int kRouter = 1;

}  // namespace SceneIndex
