/*
 * Drives tweens and delayed calls through the engine's frames and checks their values, callbacks
 * and handles. The fixture adds the tween module before anything is started, and most tests tween
 * its one float, fill, which begins at 1. Time moves only when a test runs the engine, so a tween
 * can be examined part way. Each tween or call belongs to an owner component, through which it can
 * be killed or ended by destruction.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/anim/Tween.h"
#include "platform/anim/TweenModule.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Time.h"

using namespace engine;

namespace {

// An empty component, there only to own tweens.
struct Owner : Component {};

class TweenTest : public ::testing::Test {
protected:
    // The getter and setter go through the fixture, so the tween reads and writes fill directly.
    // It follows scaled time unless told otherwise.
    Tween Fill(float end, float duration, bool ignoreTimeScale = false) {
        return Tween::To(*owner, [this] { return fill; }, [this](float v) { fill = v; }, end, duration, ignoreTimeScale);
    }

    Engine engine;
    TweenModule& tweens = engine.AddModule<TweenModule>();
    Owner* owner = GameObject::Create("owner")->AddComponent<Owner>();
    float fill = 1.0f;
};

TEST_F(TweenTest, FillReachesItsEndExactlyAtItsDurationInScaledTime) {
    struct Case {
        float timeScale;
        double realSecondsToEnd;
    };
    // A tween of 2 scaled seconds takes 2 / timeScale real ones: 4 at half speed, 1 at double.
    for (Case c : {Case{1.0f, 2.0}, Case{0.5f, 4.0}, Case{2.0f, 1.0}}) {
        fill = 1.0f;
        Time::SetTimeScale(c.timeScale);
        Tween t = Fill(0.0f, 2.0f);
        engine.RunFor(c.realSecondsToEnd / 2, 0.05);
        EXPECT_NEAR(fill, 0.5f, 1e-4f) << "time scale " << c.timeScale;
        EXPECT_TRUE(t.IsActive());
        engine.RunFor(c.realSecondsToEnd / 2, 0.05);
        EXPECT_EQ(fill, 0.0f) << "time scale " << c.timeScale;
        EXPECT_TRUE(t.IsComplete());
        EXPECT_EQ(tweens.activeCount(), 0u);
    }
}

TEST_F(TweenTest, ScaledTweenStallsAtTimeScaleZeroWhileRealTimeOnesRun) {
    Time::SetTimeScale(0.0f);
    Tween scaled = Fill(0.0f, 1.0f);
    float realFill = 0.0f;
    Tween::To(*owner, [&] { return realFill; }, [&](float v) { realFill = v; }, 1.0f, 1.0f, true);
    int realCalls = 0, scaledCalls = 0;
    // Without its last argument a delayed call runs on real time, the opposite of Fill.
    DelayedCall(*owner, 2.0f, [&] { ++realCalls; });
    DelayedCall(*owner, 2.0f, [&] { ++scaledCalls; }, false);

    // Stops just short of the 2 second mark; the next 0.2 crosses it.
    engine.RunFor(1.9, 0.1);
    EXPECT_EQ(fill, 1.0f);
    EXPECT_EQ(realFill, 1.0f);
    EXPECT_EQ(realCalls, 0);
    engine.RunFor(0.2, 0.1);
    EXPECT_EQ(realCalls, 1);
    engine.RunFor(5.0, 0.1);
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(scaledCalls, 0);
    EXPECT_EQ(fill, 1.0f);
    EXPECT_TRUE(scaled.IsActive());
}

TEST_F(TweenTest, KillStopsWhereItIsOrJumpsToTheEnd) {
    int completions = 0;
    Tween a = Fill(0.0f, 1.0f).OnComplete([&] { ++completions; });
    engine.RunFor(0.5, 0.1);
    a.Kill();
    engine.RunFor(1.0, 0.1);
    EXPECT_NEAR(fill, 0.5f, 1e-4f);
    EXPECT_EQ(completions, 0);

    Tween b = Fill(1.0f, 1.0f).OnComplete([&] { ++completions; });
    b.Kill(true);
    EXPECT_EQ(fill, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(b.IsActive());

    int calls = 0;
    DelayedCall(*owner, 1.0f, [&] { ++calls; });
    Fill(0.0f, 1.0f);
    // Takes delayed calls along with tweens. No frame has run since Fill, so the value stays at 1.
    Tween::KillAll(*owner);
    engine.RunFor(2.0, 0.1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(fill, 1.0f);
}

TEST_F(TweenTest, DestroyingTheOwnerEndsItsTweensQuietly) {
    LogCapture log;
    int calls = 0;
    DelayedCall(*owner, 0.5f, [&] { ++calls; });
    Tween t = Fill(0.0f, 1.0f);
    engine.RunFor(0.2, 0.1);
    Destroy(&owner->gameObject());
    engine.RunFor(1.0, 0.1);
    EXPECT_EQ(calls, 0);
    // After 0.2 of 1 second the value is 0.8, and it must stay there once the owner is gone.
    EXPECT_NEAR(fill, 0.8f, 1e-4f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(TweenTest, CompletionMayStartTheNextTween) {
    Fill(0.0f, 0.5f).OnComplete([&] { Fill(1.0f, 0.5f); });
    engine.RunFor(0.5, 0.1);
    EXPECT_EQ(fill, 0.0f);
    engine.RunFor(0.5, 0.1);
    EXPECT_EQ(fill, 1.0f);
}

TEST_F(TweenTest, ZeroDelayRunsOnTheNextFrameEvenWithTimeStopped) {
    Time::SetTimeScale(0.0f);
    int calls = 0;
    DelayedCall(*owner, 0.0f, [&] { ++calls; }, false);
    EXPECT_EQ(calls, 0);
    engine.Tick(0.02);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, ThrowingSetterEndsTheTweenWithOneError) {
    LogCapture log;
    Tween t = Tween::To(*owner, [] { return 0.0f; }, [](float) { throw std::runtime_error("image gone"); }, 1.0f, 1.0f);
    // Five frames but one error: the first throw has to end the tween, or each frame would log
    // again.
    engine.RunFrames(5, 0.1);
    EXPECT_EQ(log.Count(LogLevel::Error, "image gone"), 1u);
    EXPECT_FALSE(t.IsActive());
}

TEST(TweenWithoutModuleTest, GivesAnInertHandle) {
    Engine engine;
    auto* owner = GameObject::Create("owner")->AddComponent<Owner>();
    Tween t = DelayedCall(*owner, 0.0f, [] {});
    EXPECT_FALSE(t);
    EXPECT_FALSE(t.IsActive());
    // Killing an empty handle must do nothing.
    t.Kill();
}

}  // namespace
