#pragma once
// The game's shared random stream. Seed it once at start-up (from --seed in headless runs) so a run
// can be replayed; until then it behaves as if seeded with 0. Main thread only: it holds one stream
// without locking. Code that needs its own sequence owns a RandomStream instead.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/math/RandomStream.h"

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed) { Stream().InitState(seed); }
    static float value() { return Stream().value(); }
    static float Range(float min, float max) { return Stream().Range(min, max); }
    static int Range(int min, int maxExclusive) { return Stream().Range(min, maxExclusive); }
    static glm::vec3 insideUnitSphere() { return Stream().insideUnitSphere(); }
    static glm::vec3 onUnitSphere() { return Stream().onUnitSphere(); }
    static glm::vec2 insideUnitCircle() { return Stream().insideUnitCircle(); }
    static RandomStream::State state() { return Stream().state(); }
    static void SetState(RandomStream::State s) { Stream().SetState(s); }

private:
    static RandomStream& Stream();
};

}  // namespace engine
