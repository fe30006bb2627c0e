// Engine pitch and volume from throttle, gear, gear position and speed.
#include <gtest/gtest.h>

#include "riding/EngineSoundRules.h"

namespace TarvelScripts {
namespace {

engine::AnimationCurve Rpm() { return engine::AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 2.0f); }

TEST(EngineSoundRules, PitchAndVolumeTable) {
    struct Case {
        const char* name;
        EngineSoundInput in;
        EngineSoundOutput want;
    };
    // in: silenced, throttle, gear, ratio, speed, pitch, volume, prevPitch, flow
    const Case cases[] = {
        // Curve(0.1 × 2 + 0.5) = 0.7; target 0.7 + 1 + 0.05 × 10 = 2.2; full flow jumps there.
        {"throttle full flow", {false, 1.0f, 2, 0.5f, 10.0f, 1.0f, 0.0f, 1.0f, 1.0f}, {2.2f, 1.0f, 2.2f}},
        // Half flow from the last throttle pitch 1.0: 1.0 + (2.2 − 1.0) / 2.
        {"throttle half flow", {false, 1.0f, 2, 0.5f, 10.0f, 1.5f, 0.5f, 1.0f, 0.5f}, {1.6f, 0.75f, 1.6f}},
        // Shift cut: gear 0, the curve reads the ratio alone: 0.3 + 1.
        {"shift cut", {false, 1.0f, 0, 0.3f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f}, {1.3f, 1.0f, 1.3f}},
        // Target above the source's range is held at 3.
        {"held pitch", {false, 1.0f, 5, 1.0f, 40.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {3.0f, 1.0f, 3.0f}},
        // Half flow from 2.8 towards the held 3: 2.8 + 0.2 / 2.
        {"near the top", {false, 1.0f, 5, 1.0f, 40.0f, 2.8f, 1.0f, 2.8f, 0.5f}, {2.9f, 1.0f, 2.9f}},
        // Off throttle: towards 1 + 0.2 × gear and half volume; prevPitch kept.
        {"idle", {false, 0.0f, 3, 0.9f, 20.0f, 2.0f, 1.0f, 2.5f, 0.5f}, {1.8f, 0.75f, 2.5f}},
        // Silenced: volume 0 at once, pitch left alone.
        {"silenced", {true, 1.0f, 3, 0.5f, 20.0f, 2.0f, 1.0f, 2.0f, 0.5f}, {2.0f, 0.0f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EngineSoundOutput out = EngineSoundStep(c.in, Rpm());
        EXPECT_NEAR(out.pitch, c.want.pitch, 1e-5f);
        EXPECT_NEAR(out.volume, c.want.volume, 1e-5f);
        EXPECT_NEAR(out.prevPitch, c.want.prevPitch, 1e-5f);
    }
}

}  // namespace
}  // namespace TarvelScripts
