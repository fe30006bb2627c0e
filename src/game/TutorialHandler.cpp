#include "game/TutorialHandler.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"

void TutorialHandler::NextStep() { engine::Debug::Log("[TutorialHandler] Next step"); }

void TutorialHandler::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
}
