#include "scenes/prefabs/ChaseHud.h"

#include <string>

#include "game/PoliceHandler.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"

namespace scenes {

namespace {

using engine::Color;
using engine::UiBuilder;

constexpr float kBarWidth = 300.0f;  // (ref px)
constexpr float kBarHeight = 22.0f;  // (ref px)
constexpr float kBarX = 60.0f;       // bars' centre from the strip's centre (ref px)
constexpr glm::vec2 kStripSize{520.0f, 150.0f};  // (ref px)

// A dim track with a coloured fill over it, and a caption to its left.
engine::Image* Bar(engine::Transform& parent, std::string name, std::string caption, float y, Color colour) {
    engine::Text* label = UiBuilder::CreateText(parent, name + "Label", std::move(caption), {0.5f, 0.5f},
                                                {kBarX - kBarWidth * 0.5f - 80.0f, y}, {140.0f, 34.0f}, 24.0f);
    label->raycastTarget = false;
    engine::Image* track = UiBuilder::CreateImage(parent, name + "Track", {0.5f, 0.5f}, {kBarX, y},
                                                  {kBarWidth, kBarHeight}, Color(0.0f, 0.0f, 0.0f, 0.55f));
    track->raycastTarget = false;
    engine::Image* fill = UiBuilder::CreateImage(parent, std::move(name), {0.5f, 0.5f}, {kBarX, y},
                                                 {kBarWidth, kBarHeight}, colour);
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->raycastTarget = false;
    return fill;
}

}  // namespace

ChaseHud BuildChaseHud(engine::Transform& hudRoot) {
    ChaseHud hud;
    // A compact strip at the top left, under the shield button and above the stunt buttons, so
    // the middle stays free for the pause and result panels; it is drawn beneath them.
    engine::GameObject* panel = UiBuilder::CreateRect(hudRoot, "PoliceUI", {0.0f, 1.0f}, {30.0f, -265.0f}, kStripSize);
    panel->transform().SetSiblingIndex(0);
    hud.panel = panel;
    engine::Transform& p = panel->transform();
    engine::Image* backing = UiBuilder::CreateImage(p, "Backing", {0.5f, 0.5f}, {0.0f, 0.0f}, kStripSize,
                                                    Color(0.05f, 0.05f, 0.12f, 0.55f));
    backing->raycastTarget = false;
    backing->cornerRadius = 16.0f;

    engine::GameObject* message = UiBuilder::CreateRect(p, "ViolationPanel", {0.5f, 0.5f}, {0.0f, 48.0f}, {500.0f, 46.0f});
    engine::Text* violation = UiBuilder::CreateText(message->transform(), "ViolationText", "", {0.5f, 0.5f},
                                                    {0.0f, 0.0f}, {500.0f, 46.0f}, 34.0f);
    violation->color = Color(1.0f, 0.35f, 0.3f);
    violation->raycastTarget = false;
    message->SetActive(false);
    hud.violation = violation;

    hud.surviveTimer = Bar(p, "SurviveTimer", "SURVIVE", 5.0f, Color(0.3f, 0.85f, 0.35f));
    hud.distanceBar = Bar(p, "DistanceBar", "POLICE", -28.0f, Color(0.25f, 0.45f, 1.0f));
    engine::Slider* slider = UiBuilder::CreateSlider(p, "CarSlider", {0.5f, 0.5f}, {kBarX, -58.0f},
                                                     {kBarWidth, 18.0f}, 0.0f, 1.0f, false);
    slider->interactable = false;  // a readout: the player cannot move the police car
    hud.carSlider = slider;
    panel->SetActive(false);
    return hud;
}

void ConnectChaseHud(const ChaseHud& hud, PoliceHandler& police) {
    police.PoliceUI = hud.panel;
    police.ViolationText = hud.violation;
    police.SurviveTimer = hud.surviveTimer;
    police.DistanceBar = hud.distanceBar;
    police.carSlider = hud.carSlider;
}

}  // namespace scenes
