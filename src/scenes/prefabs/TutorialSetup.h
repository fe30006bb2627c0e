#pragma once
// Puts the first-run tutorial into a game scene: the riding controls go into one group so that
// the tutorial can hold single ones back, the hints are added, and the tutorial handler, on an
// object of its own, gets the HUD's controls and the first bike to move to `bikePos`.
#include "scenes/world/WorldPose.h"

class TutorialHandler;

namespace scenes {

struct GameSceneParts;

TutorialHandler* AddTutorial(GameSceneParts& parts, const WorldPose& bikePos);

}  // namespace scenes
