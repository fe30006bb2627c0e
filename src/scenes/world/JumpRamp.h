#pragma once
// The mesh of a table-top jump.
#include "platform/render/Color.h"
#include "platform/render/Mesh.h"
#include "scenes/world/JumpRampShape.h"

namespace scenes {

struct JumpRampLook {
    engine::Color slope = engine::Color(0.95f, 0.55f, 0.12f);  // Both slopes
    engine::Color table = engine::Color(0.98f, 0.85f, 0.25f);  // The flat top
    engine::Color sides = engine::Color(0.55f, 0.32f, 0.12f);  // The two side walls
};

// In the ramp's own axes: x across (centred), y up from the ground, z along from the foot of
// the take-off, so a bike riding along +z jumps it.
engine::Mesh MakeJumpRamp(const JumpRampShape& shape, const JumpRampLook& look = {});

}  // namespace scenes
