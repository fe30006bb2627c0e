/*
 * Checks that seeded random streams repeat exactly, match recorded values and stay inside their
 * bounds. RandomStream objects each carry their own state, while the static Random functions share
 * one, which InitState restarts. Each draw advances that state, so a sequence repeats only if the
 * same calls are made in the same order.
 */
#include "platform/math/Random.h"

#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "platform/math/RandomStream.h"

namespace engine {
namespace {

// Takes the stream by reference: the caller's stream moves on by n draws.
std::vector<float> Draw(RandomStream& r, int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) out.push_back(r.value());
    return out;
}

TEST(Random, SameSeedSameSequence) {
    RandomStream a(42);
    RandomStream b(42);
    RandomStream c(43);
    const auto sa = Draw(a, 100);
    EXPECT_EQ(sa, Draw(b, 100));
    EXPECT_NE(sa, Draw(c, 100));
    // The stream is 100 draws in, so matching again proves that seeding resets it fully.
    a.InitState(42);
    EXPECT_EQ(sa, Draw(a, 100));

    Random::InitState(7);
    const float first = Random::value();
    const int second = Random::Range(0, 1000);
    Random::InitState(7);
    EXPECT_EQ(Random::value(), first);
    EXPECT_EQ(Random::Range(0, 1000), second);
}

TEST(Random, PinnedSequence) {
    // Recorded runs replay only while these stay the same on every build and machine.
    RandomStream r(0);
    for (uint32_t expected : {3737715805u, 2584255861u, 2876756834u}) EXPECT_EQ(r.NextUInt(), expected);
    RandomStream q(12345);
    EXPECT_FLOAT_EQ(q.value(), 0.538890779f);
    // This is the second draw from q; swapping it with the line above would change both values.
    EXPECT_EQ(q.Range(0, 100), 16);
}

TEST(Random, RangesHoldTheirBounds) {
    RandomStream r(1);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        const float f = r.Range(-2.0f, 3.0f);
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 3.0f);
        const int k = r.Range(-3, 4);
        EXPECT_GE(k, -3);
        EXPECT_LT(k, 4);
        seen.insert(k);
        const float v = r.value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    // The upper bound is excluded for ints, leaving -3 to 3, and 5000 draws are plenty to meet all
    // seven.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(r.Range(5, 5), 5);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(r.Range(5, 2), 5);
    // This span is 4294967295, more than an int can hold.
    const int wide = r.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(Random, SpherePointsLieWhereTheySay) {
    RandomStream r(9);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_LE(glm::length(r.insideUnitSphere()), 1.0f + 1e-6f);
        EXPECT_NEAR(glm::length(r.onUnitSphere()), 1.0f, 1e-5f);
        EXPECT_LE(glm::length(r.insideUnitCircle()), 1.0f + 1e-6f);
    }
}

}  // namespace
}  // namespace engine
