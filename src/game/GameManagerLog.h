#pragma once
// Warnings of the game-scene controller and the helpers it delegates to, under one prefix.
#include <string_view>

void GameManagerWarning(std::string_view what);
