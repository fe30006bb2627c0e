/*
 * Holds a rig's weight within 0..1 and gathers afresh, on each call, the constraints it scales.
 */
#include "platform/anim/Rig.h"

#include <cmath>

#include "platform/anim/RigConstraint.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"

namespace engine {

// NaN becomes 0, for which RigBuilder skips the rig's constraints.
void Rig::SetWeight(float weight) { weight_ = std::isnan(weight) ? 0.0f : Mathf::Clamp01(weight); }

std::vector<RigConstraint*> Rig::Constraints() const {
    std::vector<RigConstraint*> all;
    gameObject().GetComponentsInChildren<RigConstraint>(all, false);
    std::erase_if(all, [](RigConstraint* c) { return !c->isActiveAndEnabled(); });
    return all;
}

}  // namespace engine
