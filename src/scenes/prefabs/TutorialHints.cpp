/*
 * Creates the tutorial's texts and glows as inactive, click-through UI objects and hands back
 * references to them, leaving their timing to the caller. Two small builders do the work, one for
 * labels and one for highlights, and both finish in the same step that turns off presses and hides
 * the object. What a hint is parented to decides when it can be seen: on the walking canvas, on
 * the riding HUD, or on a single control, whose own visibility then governs it as well. Control
 * names in the texts are put together from the key bindings, so a changed binding changes the
 * wording too.
 */
#include "scenes/prefabs/TutorialHints.h"

#include <string>

#include <fmt/format.h>

#include "game/UIManager.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "scenes/prefabs/GameHud.h"
#include "scenes/prefabs/HudKeys.h"
#include "scenes/prefabs/KeyHint.h"
#include "scenes/prefabs/OnFootHud.h"

namespace scenes {

namespace {

using engine::Color;
using engine::UiBuilder;

const Color kHintColour(1.0f, 0.85f, 0.2f, 1.0f);
// The same yellow as the texts at 35% opacity, so the control's own label still reads through the
// glow.
const Color kGlowColour(1.0f, 0.85f, 0.2f, 0.35f);
constexpr float kHintWidth = 1300.0f;  // wide enough for a hint naming two controls (ref px)

// Hints only point at things: presses go through them to the controls beneath.
engine::GameObject* Hidden(engine::Graphic& graphic) {
    graphic.raycastTarget = false;
    // Only the object's own active flag is cleared. Once it is set again, the hint still stays
    // unseen while a parent is inactive.
    graphic.gameObject().SetActive(false);
    return &graphic.gameObject();
}

// The text box is 1.4 times the font size high, enough for one line: the default 50 gives 1300 x
// 70, and the arrow's 96 gives about 134.
engine::GameObject* Hint(engine::Transform& parent, std::string name, std::string text, glm::vec2 anchor,
                         glm::vec2 position, float size = 50.0f) {
    engine::Text* label =
        UiBuilder::CreateText(parent, std::move(name), std::move(text), anchor, position, {kHintWidth, size * 1.4f}, size);
    label->color = kHintColour;
    return Hidden(*label);
}

// A soft highlight over a control, a little larger than it.
engine::GameObject* Glow(engine::Transform& control, std::string name, glm::vec2 size) {
    // As a child centred on the control with no offset, the glow moves with it and disappears with
    // it.
    engine::Image* glow = UiBuilder::CreateImage(control, std::move(name), {0.5f, 0.5f}, {0.0f, 0.0f}, size, kGlowColour);
    glow->cornerRadius = 24.0f;
    return Hidden(*glow);
}

engine::Transform& Of(const engine::Component& component) { return component.gameObject().transform(); }

// "WHEELIE (Shift)": a control by its label and its key, as both read on the button.
std::string Control(const char* label, engine::KeyCode key) { return fmt::format("{} ({})", label, KeyLabel(key)); }

}  // namespace

// The walking canvas, `hud.ui` and `hud.getOn` must exist, as they are used without a test. The
// stick, wheelie, brake, first stunt button and bike panel may be missing; the matching reference
// is then left empty, so users of the result must check it.
TutorialHints BuildTutorialHints(const GameHud& hud, const OnFootHud& onFoot) {
    TutorialHints hints;
    engine::Transform& walking = onFoot.canvas->transform();
    engine::Transform& riding = Of(*hud.ui);

    // Above the move stick (the position is the text box's lower left corner).
    hints.moveIndicator = Hint(walking, "MoveIndicator", "Walk with the stick or W A S D", {0.0f, 0.0f},
                               {35.0f, 660.0f}, 48.0f);
    if (onFoot.joystick) hints.joystickGlow = Glow(Of(*onFoot.joystick), "JoystickGlow", {320.0f, 320.0f});
    hints.sitOnBikeIndicator2 = Hint(walking, "SitOnBikeIndicator2", "Walk up to the bike", {0.5f, 1.0f},
                                     {0.0f, -260.0f});
    hints.arrowIndicators.push_back(Hint(walking, "ArrowIndicator", "^", {0.5f, 1.0f}, {0.0f, -130.0f}, 96.0f));

    // On the RIDE button itself, just above it: it can only be read once the button is there.
    engine::Transform& ride = hud.getOn->gameObject().transform();
    hints.sitOnBikeIndicator = Hint(ride, "SitOnBikeIndicator", fmt::format("Press {}", Control("RIDE", keys::kRide)),
                                    {0.5f, 1.0f}, {0.0f, 90.0f});
    // This and the other riding texts below share one spot, 200 above the screen centre, so two
    // shown together would overlap. Hide one before showing the next.
    hints.tryWheelieText = Hint(riding, "TryWheelieText",
                                fmt::format("Speed up with {}, then hold {}", Control("GAS", keys::kThrottle),
                                            Control("WHEELIE", keys::kWheelie)),
                                {0.5f, 0.5f}, {0.0f, 200.0f});
    if (hud.ride.wheelie) hints.wheelieGlow = Glow(Of(*hud.ride.wheelie), "WheelieGlow", {230.0f, 190.0f});
    hints.brakeText = Hint(riding, "BrakeText", fmt::format("Land it with {}", Control("BRAKE", keys::kBrake)),
                           {0.5f, 0.5f}, {0.0f, 200.0f});
    if (hud.ride.brake) hints.brakeIndicator = Glow(Of(*hud.ride.brake), "BrakeIndicator", {230.0f, 190.0f});
    hints.maintainText = Hint(riding, "MaintainText",
                              fmt::format("Hold the wheelie with {}", Control("WHEELIE", keys::kWheelie)),
                              {0.5f, 0.5f}, {0.0f, 200.0f});
    hints.tryStuntsText = Hint(riding, "TryStuntsText",
                               fmt::format("Try a stunt: {}", Control("STUNT 1", keys::kStunts[0])), {0.5f, 0.5f},
                               {0.0f, 200.0f});
    // Only the first stunt button gets a glow, matching the text above, which names the first
    // stunt key. The list is tested for being empty before `front()`, which is undefined on an
    // empty vector.
    if (!hud.stunts.empty() && hud.stunts.front()) {
        hints.stuntGlow = Glow(Of(*hud.stunts.front()), "StuntGlow", {190.0f, 140.0f});
    }
    hints.longWheelieIndicator = Hint(riding, "LongWheelieIndicator",
                                      fmt::format("Hold {} for 5 seconds", Control("WHEELIE", keys::kWheelie)),
                                      {0.5f, 0.5f}, {0.0f, 200.0f});

    if (hud.ui->BikePanel) {
        hints.tryTextBikePanel = Hint(hud.ui->BikePanel->transform(), "TryText", "Try this bike for a ride",
                                      {0.5f, 0.5f}, {0.0f, -250.0f}, 44.0f);
    }
    return hints;
}

}  // namespace scenes
