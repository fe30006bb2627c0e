#pragma once
// Deterministic pseudo-random stream: the same seed gives the same sequence on every run and machine.
#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

class RandomStream {
public:
    explicit RandomStream(uint32_t seed = 0) { InitState(seed); }

    void InitState(uint32_t seed);

    // Uniform in [0, 1], both ends included.
    float value();
    // Uniform in [min, max], both ends included (order of the bounds does not matter).
    float Range(float min, float max);
    // Uniform integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    glm::vec3 insideUnitSphere();
    glm::vec3 onUnitSphere();
    glm::vec2 insideUnitCircle();

    uint32_t NextUInt();

    struct State {
        uint32_t s[4];
        bool operator==(const State&) const = default;
    };
    State state() const { return state_; }
    void SetState(State s) { state_ = s; }

private:
    State state_{};
};

}  // namespace engine
