/*
 * Waits out the splash time in a coroutine, then loads the router scene asynchronously.
 */
#include "game/Splash.h"

#include "game/SceneIndex.h"
#include "platform/core/SceneManager.h"

void Splash::Start() { StartCoroutine(LoadRouter()); }

engine::Routine Splash::LoadRouter() {
    co_await engine::WaitForSeconds(timer);
    engine::SceneManager::LoadSceneAsync(SceneIndex::kRouter);
}
