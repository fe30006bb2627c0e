#include "platform/math/RandomStream.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void RandomStream::InitState(uint32_t seed) {
    // xoshiro128** must not start from all zeros; splitmix spreads any seed, 0 included.
    uint64_t x = seed;
    const uint64_t a = SplitMix64(x);
    const uint64_t b = SplitMix64(x);
    state_.s[0] = static_cast<uint32_t>(a);
    state_.s[1] = static_cast<uint32_t>(a >> 32);
    state_.s[2] = static_cast<uint32_t>(b);
    state_.s[3] = static_cast<uint32_t>(b >> 32);
    if ((state_.s[0] | state_.s[1] | state_.s[2] | state_.s[3]) == 0) state_.s[0] = 1;
}

uint32_t RandomStream::NextUInt() {
    uint32_t* s = state_.s;
    const uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

float RandomStream::value() {
    // 24 bits fill a float mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
    return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
}

float RandomStream::Range(float min, float max) {
    const float r = min + (max - min) * value();
    // Rounding may step just past a bound; the range is promised inclusive, so pull it back.
    return std::clamp(r, std::min(min, max), std::max(min, max));
}

int RandomStream::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Rejection keeps every value equally likely, not just nearly so.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t r;
    do {
        r = NextUInt();
    } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

glm::vec3 RandomStream::insideUnitSphere() {
    for (;;) {
        const glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 RandomStream::onUnitSphere() {
    for (;;) {
        const glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        const float sq = glm::dot(p, p);
        if (sq <= 1.0f && sq > 1e-6f) return p / std::sqrt(sq);
    }
}

glm::vec2 RandomStream::insideUnitCircle() {
    for (;;) {
        const glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace engine
