/*
 * Checks that Haptics counts selections and each impact strength separately and ignores pulses
 * while disabled. Its counts and enabled flag are shared by the whole process, so the test sets
 * both at the start and leaves them enabled and zeroed.
 */
#include "platform/device/Haptics.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(HapticsTest, CountsEachPulseKindAndNothingWhileDisabled) {
    Haptics::ResetCounts();
    Haptics::SetEnabled(true);
    Haptics::Selection();
    Haptics::Selection();
    Haptics::Impact(HapticImpact::Light);
    Haptics::Impact(HapticImpact::Heavy);
    Haptics::Impact(HapticImpact::Heavy);
    EXPECT_EQ(Haptics::SelectionCount(), 2);
    EXPECT_EQ(Haptics::ImpactCount(HapticImpact::Light), 1);
    EXPECT_EQ(Haptics::ImpactCount(HapticImpact::Medium), 0);
    EXPECT_EQ(Haptics::ImpactCount(HapticImpact::Heavy), 2);

    Haptics::SetEnabled(false);
    EXPECT_FALSE(Haptics::enabled());
    Haptics::Selection();
    Haptics::Impact(HapticImpact::Medium);
    // Still the 2 from before: disabling stops new counts but keeps old ones.
    EXPECT_EQ(Haptics::SelectionCount(), 2);
    EXPECT_EQ(Haptics::ImpactCount(HapticImpact::Medium), 0);

    Haptics::SetEnabled(true);
    Haptics::ResetCounts();
    EXPECT_EQ(Haptics::SelectionCount(), 0);
    EXPECT_EQ(Haptics::ImpactCount(HapticImpact::Heavy), 0);
}

}  // namespace
}  // namespace engine
