#pragma once
// The whole HUD of a game scene: the riding controls and readouts of the ride HUD, plus the
// get-on, unlock, camera, pause, protection and settings buttons, the result, pause, loading
// and congratulation panels and the bike panel. The buttons call the scene's current
// controller and this HUD's UIManager when pressed.
#include <vector>

#include "platform/core/Ref.h"
#include "scenes/prefabs/RideHud.h"

class GameManager;
class UIManager;

namespace engine {
class Button;
class GameObject;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace scenes {

struct GameHud {
    RideHud ride;                   // touch controls; ride.ui is the same HUD
    engine::Ref<UIManager> ui;
    engine::Ref<engine::Button> getOn, unlock, getOff, camera, pause, protection, settings;
    engine::Ref<engine::Button> buy, tryBike, closeBikePanel;
    engine::Ref<engine::Button> resume;  // pause panel
    std::vector<engine::Ref<engine::Button>> stunts;  // stunt poses by index; shown while riding
    engine::Ref<engine::GameObject> settingsPanel;
    engine::Ref<engine::Toggle> shadowsToggle;
    engine::Ref<engine::Slider> frameRateSlider;  // 0..3 for 30..120 fps
    engine::Ref<engine::Text> frameRateText;
};

// Names of the stunt buttons, in pose order; the bike's stunt poses follow the same order.
inline constexpr const char* kStuntButtonNames[] = {"StuntButton1", "StuntButton2", "StuntButton3"};

// Builds the HUD in the scene being built.
GameHud BuildGameHud();

// Hands the settings controls to the scene controller, which applies them at its start.
void ConnectSettings(const GameHud& hud, GameManager& game);

}  // namespace scenes
