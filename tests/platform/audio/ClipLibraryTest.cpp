/*
 * Fetches the built-in sounds by name and checks their samples for length, loudness and clean
 * joins. Looping clips and one-shots follow different rules at their ends, and an unknown name
 * must give null with a warning.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/ClipLibrary.h"
#include "platform/core/Debug.h"

using namespace engine;

TEST(ClipLibraryTest, EveryGameSoundIsShortAudibleAndUnclipped) {
    for (const char* name : {"engine", "bikestart", "crash", "scratch1", "scratch2", "click", "siren", "fanfare",
                             "footstep", "footstep2", "landing"}) {
        AudioClipPtr clip = ClipLibrary::Get(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_GT(clip->length(), 0.02f) << name;
        EXPECT_LE(clip->length(), 3.0f) << name;
        float peak = 0.0f;
        bool finite = true;
        for (float s : clip->data()) {
            peak = std::max(peak, std::abs(s));
            finite = finite && std::isfinite(s);
        }
        EXPECT_TRUE(finite) << name;
        EXPECT_GT(peak, 0.3f) << name;
        // The upper limit leaves headroom below full scale at 1.
        EXPECT_LE(peak, 0.9f) << name;
    }
}

TEST(ClipLibraryTest, LoopsJoinWithoutAStep) {
    for (const char* name : {"engine", "siren"}) {
        auto s = ClipLibrary::Get(name)->data();
        // The jump from the last sample back to the first is no larger than the clip's usual step.
        float largestStep = 0.0f;
        // The largest step between neighbouring samples is the yardstick, so each clip is judged
        // by its own waveform.
        for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep) << name;
    }
}

TEST(ClipLibraryTest, OneShotsStartAndEndAtSilence) {
    for (const auto& clip : ClipLibrary::Instance().clips()) {
        // Loops are left out because their ends only have to meet each other, not reach silence.
        if (clip->name() == "engine" || clip->name() == "siren") continue;
        EXPECT_LT(std::abs(clip->data().front()), 1e-3f) << clip->name();
        EXPECT_LT(std::abs(clip->data().back()), 1e-2f) << clip->name();
    }
}

TEST(ClipLibraryTest, UnknownNameWarnsAndGivesNoClip) {
    LogCapture log;
    EXPECT_EQ(ClipLibrary::Get("kazoo"), nullptr);
    EXPECT_TRUE(log.Contains("kazoo"));
}
