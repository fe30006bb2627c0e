/*
 * Evaluates animation curves built by hand, by the Linear, EaseInOut and FromPoints factories and
 * by adding keys one at a time, and compares the results with values worked out by hand or with a
 * second curve. The cases build on each other: clamping outside the keys comes first, then the
 * shape between two keys, then the order of the key list, then tangents derived from points. The
 * last case takes one curve through growing, copying, moving, shrinking and clearing, so state
 * left behind by one step would show in the next.
 */
#include "platform/math/AnimationCurve.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(AnimationCurve, EmptyAndSingleKey) {
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(0.3f), 0.0f);
    AnimationCurve one({Keyframe{1.0f, 7.0f, 3.0f, 3.0f}});
    // Both tangents are 3, yet the value stays 7 on either side of the key: a curve is held flat
    // outside its keys, not extended along its slope.
    for (float t : {-5.0f, 1.0f, 9.0f}) EXPECT_EQ(one.Evaluate(t), 7.0f);
}

TEST(AnimationCurve, ClampsOutsideKeysAndInterpolates) {
    const auto curve = AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
    struct Case {
        float t, v;
    };
    // The line climbs 10 over 2 units of time, so t = 1.5 gives 10 + 0.5 * 5 = 12.5.
    const Case cases[] = {{-100, 10}, {0, 10}, {1, 10}, {1.5f, 12.5f}, {2, 15}, {3, 20}, {4, 20}};
    for (const auto& c : cases) EXPECT_NEAR(curve.Evaluate(c.t), c.v, 1e-4f) << c.t;
    // A NaN time reads as the first key's value.
    EXPECT_EQ(curve.Evaluate(std::nanf("")), 10.0f);
}

TEST(AnimationCurve, HermiteUsesTangents) {
    // Flat tangents: smoothstep shape, symmetric about the middle.
    const auto ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-5f);
    // Smoothstep at a quarter: 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-5f);
    // A rising out tangent lifts the curve above the straight line early on.
    AnimationCurve steep({Keyframe{0, 0, 0, 4}, Keyframe{1, 1, 0, 0}});
    // The tangent adds 4 * 0.128 to smoothstep's 0.104, about 0.616 in all.
    EXPECT_GT(steep.Evaluate(0.2f), 0.2f);
    // Infinite tangent: holds the left value like a step.
    AnimationCurve step({Keyframe{0, 1, 0, std::numeric_limits<float>::infinity()}, Keyframe{1, 5, 0, 0}});
    EXPECT_EQ(step.Evaluate(0.9f), 1.0f);
}

TEST(AnimationCurve, KeysStaySortedAndUnique) {
    AnimationCurve c;
    // AddKey returns the index where the key landed, so 0 goes in front of 2 and 1 goes between
    // them. A time already present, or NaN, gives -1 and adds nothing.
    EXPECT_EQ(c.AddKey(2, 20), 0);
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(1, 10), 1);
    EXPECT_EQ(c.AddKey(1, 99), -1);
    EXPECT_EQ(c.AddKey(std::nanf(""), 1), -1);
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c[2].time, 2);
    // An index past the end is ignored; only the next call shortens the curve.
    c.RemoveKey(7);
    c.RemoveKey(0);
    EXPECT_EQ(c.length(), 2);
    // The constructor sorts its keys, and of two at the same time the one given first stays.
    AnimationCurve dup({Keyframe{1, 1}, Keyframe{0, 0}, Keyframe{1, 5}});
    ASSERT_EQ(dup.length(), 2);
    EXPECT_EQ(dup[1].value, 1);
}

TEST(AnimationCurve, FromPointsPassesThroughPoints) {
    const std::pair<float, float> pts[] = {{0, 0}, {1, 2}, {3, 2}, {4, -1}};
    for (auto mode : {CurveTangents::Linear, CurveTangents::Smooth}) {
        const auto c = AnimationCurve::FromPoints(pts, mode);
        for (const auto& [t, v] : pts) EXPECT_NEAR(c.Evaluate(t), v, 1e-5f);
    }
    const auto linear = AnimationCurve::FromPoints(pts, CurveTangents::Linear);
    EXPECT_NEAR(linear.Evaluate(0.5f), 1.0f, 1e-5f);
    EXPECT_NEAR(linear.Evaluate(2.0f), 2.0f, 1e-5f);
    EXPECT_NEAR(linear.Evaluate(3.5f), 0.5f, 1e-5f);
    // Smooth: the slope at an inner key is that of its neighbours' chord, so no kink.
    const auto smooth = AnimationCurve::FromPoints(pts, CurveTangents::Smooth);
    // One-sided slopes just before and after the key; the tolerance leaves room for the bend
    // within h.
    const float h = 1e-3f;
    const float left = (smooth.Evaluate(1.0f) - smooth.Evaluate(1.0f - h)) / h;
    const float right = (smooth.Evaluate(1.0f + h) - smooth.Evaluate(1.0f)) / h;
    EXPECT_NEAR(left, right, 1e-2f);
}

TEST(AnimationCurve, KeysGrowingPastAFewAndShrinkingBackEvaluateAlike) {
    // Short curves keep their keys in place and longer ones elsewhere: adding and removing keys
    // across that boundary, and copying or moving the curve, must not change what it says.
    auto value = [](float t) { return t * t; };
    AnimationCurve c;
    for (int n = 1; n <= 8; ++n) {
        ASSERT_GE(c.AddKey(static_cast<float>(n), value(static_cast<float>(n))), 0);
        ASSERT_EQ(c.length(), n);
        for (int i = 0; i < n; ++i) EXPECT_EQ(c[i].time, static_cast<float>(i + 1)) << n;
        EXPECT_EQ(c.Evaluate(static_cast<float>(n)), value(static_cast<float>(n))) << n;
        EXPECT_EQ(c.Evaluate(100.0f), value(static_cast<float>(n))) << n;
        // Keys added without tangents are flat, so the stretch from 1 to 2 must equal an ease
        // between the same ends. With a single key the value is clamped to 1.
        EXPECT_EQ(c.Evaluate(1.5f), n == 1 ? 1.0f : AnimationCurve::EaseInOut(1, 1, 2, 4).Evaluate(1.5f)) << n;
    }
    EXPECT_THROW(c[8], std::out_of_range);
    const AnimationCurve copy = c;
    AnimationCurve moved = std::move(c);
    for (const AnimationCurve* curve : {&copy, static_cast<const AnimationCurve*>(&moved)}) {
        ASSERT_EQ(curve->length(), 8);
        EXPECT_EQ(curve->Evaluate(7.0f), 49.0f);
    }
    while (moved.length() > 1) moved.RemoveKey(moved.length() - 1);
    // Only the key at time 1 is left, so later times hold its value.
    EXPECT_EQ(moved.Evaluate(5.0f), 1.0f);
    // The copy owns its keys: emptying the moved curve leaves it whole.
    EXPECT_EQ(copy.Evaluate(6.5f), AnimationCurve::EaseInOut(6, 36, 7, 49).Evaluate(6.5f));
    moved.Clear();
    EXPECT_EQ(moved.length(), 0);
    EXPECT_EQ(moved.Evaluate(3.0f), 0.0f);
}

}  // namespace
}  // namespace engine
