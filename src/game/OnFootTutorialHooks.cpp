#include "game/OnFootTutorialHooks.h"

#include "game/TutorialHandler.h"
#include "game/TutorialState.h"
#include "platform/core/Debug.h"
#include "platform/physics/Collider.h"

namespace OnFootTutorialHooks {

bool HoldsMovement() {
    const TutorialHandler* tutorial = TutorialHandler::Instance.get();
    return tutorial && tutorial->stopMovement;
}

void OnTriggerEntered(const engine::Collider& other) {
    if (!InTutorial() || !other.CompareTag("Tutorial")) return;
    // Without a tutorial handler the hook does nothing at all, not even its log line.
    TutorialHandler* tutorial = TutorialHandler::Instance.get();
    if (!tutorial) return;
    engine::Debug::Log("TUT");
    tutorial->NextStep();
}

}  // namespace OnFootTutorialHooks
