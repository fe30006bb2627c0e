#pragma once
// The first-run tutorial's hints: short texts and highlight glows beside the controls being
// taught, all hidden until the tutorial shows them. Walking hints sit on the on-foot canvas,
// so they go away while riding; riding hints sit on the game HUD.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace scenes {

struct GameHud;
struct OnFootHud;

struct TutorialHints {
    engine::Ref<engine::GameObject> moveIndicator, joystickGlow;             // on foot
    engine::Ref<engine::GameObject> sitOnBikeIndicator, sitOnBikeIndicator2; // HUD, on foot
    std::vector<engine::Ref<engine::GameObject>> arrowIndicators;            // on foot
    engine::Ref<engine::GameObject> tryWheelieText, wheelieGlow;
    engine::Ref<engine::GameObject> brakeIndicator, brakeText;
    engine::Ref<engine::GameObject> maintainText;
    engine::Ref<engine::GameObject> tryStuntsText, stuntGlow;
    engine::Ref<engine::GameObject> longWheelieIndicator;
    engine::Ref<engine::GameObject> tryTextBikePanel;  // in the bike panel
};

// Builds the hints onto the two HUDs of the scene being built.
TutorialHints BuildTutorialHints(const GameHud& hud, const OnFootHud& onFoot);

}  // namespace scenes
