#include "game/PoliceHandler.h"

#include <fmt/format.h>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

void PoliceHandler::StartChase(engine::GameObject& target, std::string_view violation) {
    if (isChasing) return;
    isChasing = true;
    Target = &target.transform();
    engine::Debug::Log(fmt::format("[PoliceHandler] Chase started: {}", violation));
}

void PoliceHandler::StopChase(bool playerSurvived) {
    if (!isChasing) return;
    isChasing = false;
    engine::Debug::Log(fmt::format("[PoliceHandler] Chase over, survived: {}", playerSurvived));
}
