/*
 * Answers the tutorial query by testing the ad facade before its flag.
 */
#include "game/TutorialState.h"

#include "ads/AdsManager.h"

bool InTutorial() { return AdsManager::instance && AdsManager::IsTutorial(); }
