#include "scenes/SceneRegistry.h"

#include "platform/core/SceneManager.h"
#include "scenes/TestRideScene.h"

namespace scenes {

void RegisterAll() { engine::SceneManager::Register(kTestRideBuildIndex, "TestRide", BuildTestRide); }

}  // namespace scenes
