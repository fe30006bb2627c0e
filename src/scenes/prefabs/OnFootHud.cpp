#include "scenes/prefabs/OnFootHud.h"

#include <string>

#include "game/LookDragArea.h"
#include "game/OnFootController.h"
#include "game/OnFootHoldButton.h"
#include "game/OnFootInputs.h"
#include "game/OnFootMouseLook.h"
#include "game/OnFootTouchInput.h"
#include "platform/core/GameObject.h"
#include "platform/ui/DragArea.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "scenes/prefabs/HudKeys.h"
#include "scenes/prefabs/KeyHint.h"

namespace scenes {

namespace {

using engine::Color;
using engine::UiBuilder;

OnFootHoldButton* HoldButton(engine::Transform& parent, std::string name, std::string label, glm::vec2 position,
                             engine::KeyCode key) {
    const Color pad(0.15f, 0.15f, 0.2f, 0.75f);
    engine::Image* image = UiBuilder::CreateImage(parent, name, {1.0f, 0.0f}, position, {180.0f, 180.0f}, pad);
    image->shape = engine::ImageShape::Ellipse;
    engine::Text* text = UiBuilder::CreateText(image->gameObject().transform(), "Text", std::move(label), {0.5f, 0.5f},
                                               {0.0f, 0.0f}, {180.0f, 180.0f}, 40.0f);
    text->raycastTarget = false;
    // The key itself reaches the walker through its input actions.
    ShowKeyOn(image->gameObject(), key);
    return image->gameObject().AddComponent<OnFootHoldButton>();
}

void FadeStick(engine::Joystick& stick) {
    if (auto* ring = stick.background ? stick.background->gameObject().GetComponent<engine::Image>() : nullptr) {
        ring->color.a = 0.18f;
    }
    if (auto* knob = stick.handle ? stick.handle->gameObject().GetComponent<engine::Image>() : nullptr) {
        knob->color.a = 0.55f;
    }
}

}  // namespace

OnFootHud BuildOnFootHud(OnFootController& player) {
    OnFootHud hud;
    engine::GameObject* canvas = UiBuilder::CreateCanvas("OnFootHud");
    hud.canvas = canvas;
    engine::Transform& root = canvas->transform();

    // First, so that it lies beneath the buttons and the stick.
    engine::DragArea* drag = UiBuilder::CreateDragArea(root, "LookArea");
    auto* look = drag->gameObject().AddComponent<LookDragArea>();
    look->controller = &player;
    hud.look = look;

    // Low in the corners, out of the middle of the view where the walker's way and the parked
    // bikes are; the keys do the same, so the stick is smaller and fainter than a phone's.
    // The stick's touch area starts at the corner: its ring's centre sits 180 in from both edges.
    hud.joystick = UiBuilder::CreateJoystick(root, "MoveJoystick", {0.0f, 0.0f}, {0.0f, 0.0f}, 240.0f, true);
    FadeStick(*hud.joystick);
    hud.jump = HoldButton(root, "JumpButton", "JUMP", {-150.0f, 190.0f}, keys::kJump);
    hud.sprint = HoldButton(root, "SprintButton", "RUN", {-360.0f, 115.0f}, keys::kSprint);

    auto* touch = canvas->AddComponent<OnFootTouchInput>();
    touch->inputs = player.GetComponent<OnFootInputs>();
    if (OnFootInputs* inputs = touch->inputs.get()) {
        // The keys printed on the buttons.
        inputs->actions.bindings.jump = keys::kJump;
        inputs->actions.bindings.sprint = keys::kSprint;
        // The pointer looks around while the right button is held; with the HUD, so not while riding.
        auto* mouse = canvas->AddComponent<OnFootMouseLook>();
        mouse->controller = &player;
        mouse->inputs = inputs;
    }
    touch->dynamicJoystick = hud.joystick;
    hud.touch = touch;

    engine::Ref<OnFootTouchInput> touchRef(touch);
    hud.jump->onHold.AddWiredListener([touchRef](bool held) {
        if (OnFootTouchInput* t = touchRef.get()) t->VirtualJumpInput(held);
    });
    hud.sprint->onHold.AddWiredListener([touchRef](bool held) {
        if (OnFootTouchInput* t = touchRef.get()) t->VirtualSprintInput(held);
    });
    return hud;
}

}  // namespace scenes
