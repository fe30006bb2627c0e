// The SSE pose product against glm's own, bit for bit, on random and awkward values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "platform/math/AffineProduct.h"

using engine::AffineProduct;

namespace {

bool SameBits(float a, float b) {
    if (std::isnan(a) && std::isnan(b)) return true;  // which NaN comes out is not promised
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(AffineProductTest, MatchesGlmToTheBit) {
    std::mt19937 random(7);
    const float inf = std::numeric_limits<float>::infinity();
    // Signed zeros decide the sign of zero sums, the rest the rounding and the overflow.
    const float awkward[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 1e-30f, -1e-38f, 1e-45f, 3e38f, -3e38f, inf, -inf};
    auto value = [&](int kind) {
        switch (kind) {
            case 0: return std::uniform_real_distribution<float>(-2.0f, 2.0f)(random);
            case 1: return std::uniform_real_distribution<float>(-1e4f, 1e4f)(random);
            default: return awkward[random() % std::size(awkward)];
        }
    };
    for (int n = 0; n < 20000; ++n) {
        const int kind = n % 7 < 4 ? 0 : n % 7 < 6 ? 1 : 2;  // mostly poses, some awkward values
        glm::mat4x3 a;
        glm::mat4 b;
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 3; ++r) a[c][r] = value(random() % 8 == 0 ? 2 : kind);
            for (int r = 0; r < 4; ++r) b[c][r] = value(random() % 8 == 0 ? 2 : kind);
        }
        if (n % 2 == 0) b[0][3] = b[1][3] = b[2][3] = 0.0f, b[3][3] = 1.0f;  // as poses are
        const glm::mat4x3 plain = a * b;
        const glm::mat4x3 fast = AffineProduct(a, b);
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 3; ++r) {
                ASSERT_TRUE(SameBits(fast[c][r], plain[c][r]))
                    << "case " << n << " [" << c << "][" << r << "]: " << fast[c][r] << " vs " << plain[c][r];
            }
        }
    }
}

}  // namespace
