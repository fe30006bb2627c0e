/*
 * Builds the riding canvas and hands its parts out in two ways. The controls go into the returned
 * RideHud, for whoever wires a bike to them, while the readouts and panels are stored in the
 * UIManager on the canvas. The score and stunt panels start hidden with their texts already
 * assigned, so they can be filled and shown later without a search.
 */
#include "scenes/prefabs/RideHud.h"

#include <string>

#include "game/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "scenes/prefabs/HudKeys.h"
#include "scenes/prefabs/KeyHint.h"

namespace scenes {

namespace {

using engine::Color;
using engine::KeyCode;
using engine::UiBuilder;

// Positions count from the bottom right corner of the parent, so a negative x moves the button
// left and a positive y moves it up.
TarvelScripts::MobileButtonHandler* HoldButton(engine::Transform& parent, std::string name, std::string label,
                                               glm::vec2 position, int direction, KeyCode key, KeyCode alternate,
                                               Color color) {
    engine::Image* image = UiBuilder::CreateImage(parent, name, {1.0f, 0.0f}, position, {190.0f, 150.0f}, color);
    image->cornerRadius = 18.0f;
    engine::GameObject& go = image->gameObject();
    engine::Text* text = UiBuilder::CreateText(go.transform(), "Text", std::move(label), {0.5f, 0.5f}, {0.0f, 0.0f},
                                               {190.0f, 150.0f}, 44.0f);
    // The label is as large as the button and lies over it. As a raycast target it would take the
    // press meant for the image, whose object carries the handler.
    text->raycastTarget = false;
    auto* handler = go.AddComponent<TarvelScripts::MobileButtonHandler>();
    handler->direction = direction;
    BindKey(go, key, alternate);
    return handler;
}

// The box is 420 wide and its height follows the font size: size 72 gives 100.8.
engine::Text* Label(engine::Transform& parent, std::string name, std::string text, glm::vec2 anchor, glm::vec2 position,
                    float size) {
    return UiBuilder::CreateText(parent, std::move(name), std::move(text), anchor, position, {420.0f, size * 1.4f}, size);
}

}  // namespace

RideHud BuildRideHud() {
    RideHud hud;
    engine::GameObject* canvas = UiBuilder::CreateCanvas("RideHud");
    engine::Transform& root = canvas->transform();
    UIManager* ui = canvas->AddComponent<UIManager>();
    hud.ui = ui;

    const Color pad(0.15f, 0.15f, 0.2f, 0.75f);
    // The four buttons form two columns, at x = -140 and -360, with the left one 120 lower. Steps
    // of 220 across and 180 up leave gaps of 30 between buttons of 190 by 150, so a larger button
    // needs wider steps. Brake alone passes direction -1; the other three pass 1.
    hud.throttle = HoldButton(root, "ThrottleButton", "GAS", {-140.0f, 260.0f}, 1, keys::kThrottle, keys::kThrottleAlt,
                              Color(0.1f, 0.45f, 0.15f, 0.8f));
    hud.brake = HoldButton(root, "BrakeButton", "BRAKE", {-360.0f, 140.0f}, -1, keys::kBrake, keys::kBrakeAlt,
                           Color(0.5f, 0.12f, 0.1f, 0.8f));
    hud.wheelie = HoldButton(root, "WheelieButton", "WHEELIE", {-140.0f, 440.0f}, 1, keys::kWheelie,
                             keys::kWheelieAlt, pad);
    hud.stoppie = HoldButton(root, "StoppieButton", "STOPPIE", {-360.0f, 320.0f}, 1, keys::kStoppie, KeyCode::None, pad);
    hud.joystick = UiBuilder::CreateJoystick(root, "SteerJoystick", {0.0f, 0.0f}, {260.0f, 260.0f}, 300.0f, true);

    // Below the top banner strip, which would cover the speed while an ad shows.
    ui->SpeedText = Label(root, "SpeedText", "0", {0.5f, 1.0f}, {0.0f, -115.0f}, 72.0f);
    // The unit is never rewritten here or handed on, so no pointer to it is kept.
    Label(root, "SpeedUnit", "km/h", {0.5f, 1.0f}, {0.0f, -210.0f}, 32.0f);
    ui->CashText = Label(root, "CashText", "0", {0.0f, 1.0f}, {230.0f, -60.0f}, 40.0f);

    engine::GameObject* scores = UiBuilder::CreateRect(root, "ScoresPanel", {0.5f, 1.0f}, {0.0f, -265.0f}, {420.0f, 80.0f});
    ui->ScoresPanel = scores;
    // A child of the panel, so the score is shown and hidden with it.
    ui->CurrentScoreText = Label(scores->transform(), "CurrentScoreText", "$0", {0.5f, 0.5f}, {0.0f, 0.0f}, 56.0f);
    scores->SetActive(false);

    // Top right, beside the column of camera, pause and settings buttons.
    engine::GameObject* stunt = UiBuilder::CreateRect(root, "StuntPanel", {1.0f, 1.0f}, {-540.0f, -40.0f}, {420.0f, 180.0f});
    ui->StuntPanel = stunt;
    ui->AngleText = Label(stunt->transform(), "AngleText", "0\u00B0", {0.5f, 0.5f}, {0.0f, 40.0f}, 56.0f);
    ui->StuntTimerText = Label(stunt->transform(), "StuntTimerText", "0.0s", {0.5f, 0.5f}, {0.0f, -40.0f}, 44.0f);
    stunt->SetActive(false);
    return hud;
}

}  // namespace scenes
