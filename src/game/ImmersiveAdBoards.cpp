/*
 * Chooses the city or the track boards and passes each with its own remote switch to one helper,
 * which sets the board's active state or reports that it is absent.
 */
#include "game/ImmersiveAdBoards.h"

#include <string_view>

#include <fmt/format.h>

#include "game/GameManagerLog.h"
#include "services/LumoRemoteConfig.h"

namespace ImmersiveAdBoards {
namespace {

// The name is used only in the warning, to tell which reference is unset; a missing board does not
// keep the following ones from being handled.
void ShowBoard(const engine::Ref<engine::GameObject>& board, bool shown, std::string_view name) {
    if (board) {
        board->SetActive(shown);
    } else {
        GameManagerWarning(fmt::format("{} is not set", name));
    }
}

}  // namespace

void Apply(bool city, const ImmersiveAdBoardSet& boards) {
    using services::LumoRemoteConfig;
    if (city) {
        ShowBoard(boards.city1, LumoRemoteConfig::Show_Im_city_mod1, "ImAD_City1");
        ShowBoard(boards.city2, LumoRemoteConfig::Show_Im_city_mod2, "ImAD_City2");
    } else {
        ShowBoard(boards.trackR, LumoRemoteConfig::Show_Im_trck_modright1, "ImAD_TrackR");
        ShowBoard(boards.trackL1, LumoRemoteConfig::Show_Im_trck_modleft1, "ImAD_TrackL1");
        ShowBoard(boards.trackL2, LumoRemoteConfig::Show_Im_trck_modleft2, "ImAD_TrackL2");
        ShowBoard(boards.trackL3, LumoRemoteConfig::Show_Im_trck_modleft3, "ImAD_TrackL3");
    }
}

}  // namespace ImmersiveAdBoards
