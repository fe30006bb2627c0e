#include "scenes/prefabs/TutorialSetup.h"

#include <algorithm>
#include <vector>

#include "game/BikePlaceholder.h"
#include "game/GameManager.h"
#include "game/TutorialHandler.h"
#include "game/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "scenes/GameSceneKit.h"
#include "scenes/prefabs/TutorialHints.h"

namespace scenes {

namespace {

using ObjectRef = engine::Ref<engine::GameObject>;

// The riding controls move under one full-screen group that takes their place among the
// objects shown while riding; each control then stays on unless the tutorial hides it.
engine::GameObject* GroupRideControls(GameSceneParts& parts) {
    const RideHud& ride = parts.hud.ride;
    engine::Transform& root = parts.hud.ui->gameObject().transform();
    engine::GameObject* group = engine::UiBuilder::CreateRect(root, "Controls", {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    engine::RectTransform::Of(*group).Stretch();
    // Beneath the panels, where the controls were.
    group->transform().SetSiblingIndex(0);
    std::vector<engine::GameObject*> controls = {&ride.throttle->gameObject(), &ride.brake->gameObject(),
                                                 &ride.wheelie->gameObject(), &ride.stoppie->gameObject(),
                                                 &ride.joystick->gameObject()};
    auto& riding = parts.game->BikeContollerThings;
    for (engine::GameObject* control : controls) {
        control->transform().SetParent(&group->transform(), false);
        control->SetActive(true);
        std::erase_if(riding, [control](const ObjectRef& o) { return o.get() == control; });
    }
    riding.push_back(group);
    group->SetActive(false);
    return group;
}

engine::Button* HomeButtonOf(const ObjectRef& panel) {
    engine::Transform* home = panel ? panel->transform().Find("HomeButton") : nullptr;
    return home ? home->gameObject().GetComponent<engine::Button>() : nullptr;
}

}  // namespace

TutorialHandler* AddTutorial(GameSceneParts& parts, const WorldPose& bikePos) {
    const GameHud& hud = parts.hud;
    const RideHud& ride = hud.ride;
    engine::GameObject* controls = GroupRideControls(parts);
    // The brake's press is what resumes the stopped time.
    ride.brake->gameObject().AddComponent<engine::Button>();
    // No race control yet: an empty stand-in keeps the course's switching in place.
    engine::GameObject* race =
        engine::UiBuilder::CreateRect(controls->transform(), "RaceButton", {1.0f, 0.0f}, {-580.0f, 260.0f}, {190.0f, 150.0f});
    race->SetActive(false);

    const TutorialHints hints = BuildTutorialHints(hud, parts.onFoot);

    engine::GameObject* start = engine::GameObject::Create("TutorialBikePos");
    start->transform().SetPositionAndRotation(bikePos.position, bikePos.rotation);

    auto* tutorial = engine::GameObject::Create("TutorialHandler")->AddComponent<TutorialHandler>();
    tutorial->Controls = controls;
    tutorial->RaceButton = race;
    tutorial->WheelieButton = &ride.wheelie->gameObject();
    tutorial->StoppieButton = &ride.stoppie->gameObject();
    tutorial->BrakeButton = &ride.brake->gameObject();
    tutorial->joystick = &ride.joystick->gameObject();
    // Held back until taught. The steering stays, as a desktop has no tilt to steer by, and so
    // does the pause button: its Home is the way out of the tutorial.
    tutorial->TutorialThingsToDisable = {&ride.brake->gameObject(), &ride.wheelie->gameObject(),
                                         &ride.stoppie->gameObject(), &hud.settings->gameObject(),
                                         &hud.protection->gameObject()};
    tutorial->StuntButtons = hud.stunts;
    tutorial->CrashHomeButton = HomeButtonOf(hud.ui->CrashedPanel);
    tutorial->StuckHomeButton = HomeButtonOf(hud.ui->StuckPanel);
    if (!parts.placeholders.empty() && parts.placeholders.front()) {
        tutorial->FirstBike = {&parts.placeholders.front()->gameObject()};
    }
    tutorial->BikePos = &start->transform();
    tutorial->ArrowIndicators = hints.arrowIndicators;
    tutorial->MoveIndicator = hints.moveIndicator;
    tutorial->JoystickGlow = hints.joystickGlow;
    tutorial->SitOnBikeIndicator = hints.sitOnBikeIndicator;
    tutorial->SitOnBikeIndicator2 = hints.sitOnBikeIndicator2;
    tutorial->TryWheelieText = hints.tryWheelieText;
    tutorial->WheelieGlow = hints.wheelieGlow;
    tutorial->BrakeIndicator = hints.brakeIndicator;
    tutorial->BrakeText = hints.brakeText;
    tutorial->MaintainText = hints.maintainText;
    tutorial->TryStuntsText = hints.tryStuntsText;
    tutorial->StuntGlow = hints.stuntGlow;
    tutorial->LongWheelieIndicator = hints.longWheelieIndicator;
    if (hud.buy) tutorial->BuyButtonBikePanel = &hud.buy->gameObject();
    tutorial->TryTextBikePanel = hints.tryTextBikePanel;
    return tutorial;
}

}  // namespace scenes
