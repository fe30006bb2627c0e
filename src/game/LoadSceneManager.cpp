/*
 * Waits out the delay, then picks the next scene from the tutorial flag.
 */
#include "game/LoadSceneManager.h"

#include "ads/AdsManager.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneManager.h"

void LoadSceneManager::Start() {
    Invoke("LoadScene", delay, [this] { LoadScene(); });
}

void LoadSceneManager::LoadScene() {
    // Tested only after the delay, so the facade has that long to appear.
    if (!AdsManager::instance) {
        engine::Debug::LogWarning("LoadSceneManager: no AdsManager; staying on the router");
        return;
    }
    engine::SceneManager::LoadScene(AdsManager::IsTutorial() ? std::string(kTutorialSceneName) : sceneName);
}
