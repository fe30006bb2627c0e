#pragma once

namespace engine {

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal,  // as Physics::queriesHitTriggers says (true by default)
    Ignore,
    Collide,
};

}  // namespace engine
