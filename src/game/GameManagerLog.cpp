/*
 * Puts the shared prefix before a warning and logs it.
 */
#include "game/GameManagerLog.h"

#include <fmt/format.h>

#include "platform/core/Debug.h"

void GameManagerWarning(std::string_view what) { engine::Debug::LogWarning(fmt::format("[GameManager] {}", what)); }
