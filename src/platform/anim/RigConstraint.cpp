/*
 * Keeps a constraint's weight within 0..1, with NaN counting as 0.
 */
#include "platform/anim/RigConstraint.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace engine {

void RigConstraint::SetWeight(float weight) { weight_ = std::isnan(weight) ? 0.0f : Mathf::Clamp01(weight); }

}  // namespace engine
