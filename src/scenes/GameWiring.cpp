/*
 * Gives the ad code a pause check that looks up GameManager at each call, and passes on the
 * configured policy address.
 */
#include "scenes/GameWiring.h"

#include "ads/AdsManager.h"
#include "game/GameManager.h"
#include "platform/app/GameConfig.h"

namespace scenes {

void ConnectGameParts() {
    // Without a GameManager, as in the menu scene, the answer is false.
    AdsManager::gamePaused = [] { return GameManager::Instance && GameManager::Instance->isPaused; };
    GameManager::SetPrivacyPolicyUrl(engine::GameConfig::GetString("/privacyPolicyUrl"));
}

}  // namespace scenes
