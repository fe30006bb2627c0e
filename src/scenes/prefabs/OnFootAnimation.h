#pragma once
// The on-foot character's animator states: an idle-walk-run blend on "Speed" whose walk and run
// clips fire "OnFootstep" twice a cycle, and jump, in-air and landing states, the landing
// firing "OnLand". There are no poses; the states exist for their parameters and events.
#include <memory>

#include "platform/anim/AnimatorController.h"

namespace scenes {

std::shared_ptr<const engine::AnimatorController> MakeOnFootAnimatorController();

}  // namespace scenes
