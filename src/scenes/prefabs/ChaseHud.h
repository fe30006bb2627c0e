#pragma once
// The police chase's HUD: a panel at the top left with the violation message, the
// survive timer and the police car's distance as a bar and a slider. Hidden until a chase.
#include "platform/core/Ref.h"

class PoliceHandler;

namespace engine {
class GameObject;
class Image;
class Slider;
class Text;
class Transform;
}  // namespace engine

namespace scenes {

struct ChaseHud {
    engine::Ref<engine::GameObject> panel;        // "PoliceUI"
    engine::Ref<engine::Text> violation;          // "ViolationText", in "ViolationPanel"
    engine::Ref<engine::Image> surviveTimer;      // "SurviveTimer" fill, full at the start
    engine::Ref<engine::Image> distanceBar;       // "DistanceBar" fill, full at the far end
    engine::Ref<engine::Slider> carSlider;        // "CarSlider", 0..1, shown only
};

ChaseHud BuildChaseHud(engine::Transform& hudRoot);
void ConnectChaseHud(const ChaseHud& hud, PoliceHandler& police);

}  // namespace scenes
