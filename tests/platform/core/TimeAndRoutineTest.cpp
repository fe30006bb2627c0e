/*
 * Drives coroutines, named delayed calls and the fixed step loop through frames of a chosen
 * length, and checks what time scale, disabling, deactivation and destruction do to them. The
 * routines of Host write to its log as they begin and end, so the log's length tells how far a
 * routine got. A routine's first part runs inside StartCoroutine; the rest needs the engine to run
 * frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Time.h"

using namespace engine;

namespace {

struct Host : Component {
    std::vector<std::string> log;
    int fixedSteps = 0;
    void FixedUpdate() override { ++fixedSteps; }

    // Leaves "end" only if it is resumed after the wait. It then works on this Host again, so it
    // must not be resumed once the Host is destroyed.
    Routine Waits(bool realTime, float seconds) {
        log.push_back("begin");
        if (realTime) co_await WaitForSecondsRealtime(seconds);
        else co_await WaitForSeconds(seconds);
        log.push_back("end");
    }
    Routine Child() {
        log.push_back("child begin");
        co_await NextFrame();
        log.push_back("child end");
    }
    Routine Parent() {
        log.push_back("parent begin");
        // Suspends until Child has finished, not just for one frame, so "child end" lands before
        // "parent end".
        co_await Child();
        log.push_back("parent end");
    }
    Routine Throws() {
        co_await NextFrame();
        // Thrown after the first wait, so it surfaces while the engine resumes the routine, not
        // inside StartCoroutine.
        throw std::runtime_error("routine failed");
    }
};

class TimeAndRoutineTest : public ::testing::Test {
protected:
    // Declared before host because members are built in order, so the engine exists when the
    // object is created.
    Engine engine;
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    static constexpr double frame = 1.0 / 60.0;
};

}  // namespace

TEST_F(TimeAndRoutineTest, FirstSegmentRunsInsideStartCoroutine) {
    host->StartCoroutine(host->Waits(false, 1.0f));
    EXPECT_EQ(host->log, std::vector<std::string>{"begin"});
}

TEST_F(TimeAndRoutineTest, ScaledWaitsStallAtTimeScaleZeroAndRealWaitsDoNot) {
    Time::SetTimeScale(0.0f);
    Host* other = GameObject::Create("other")->AddComponent<Host>();
    host->StartCoroutine(host->Waits(false, 0.5f));
    other->StartCoroutine(other->Waits(true, 0.5f));
    engine.RunFor(1.0, frame);
    EXPECT_EQ(host->log.size(), 1u) << "a scaled wait must not end while time is stopped";
    EXPECT_EQ(other->log.size(), 2u) << "a real-time wait ignores the time scale";
    EXPECT_EQ(host->fixedSteps, 0);
    Time::SetTimeScale(1.0f);
    // The stopped second counted for nothing, so the full 0.5 s is still to run; 0.6 s covers it.
    engine.RunFor(0.6, frame);
    EXPECT_EQ(host->log.size(), 2u);
}

TEST_F(TimeAndRoutineTest, RoutinesStopOnDestroyAndDeactivationButNotOnDisable) {
    host->StartCoroutine(host->Waits(false, 0.1f));
    host->SetEnabled(false);
    engine.RunFor(0.2, frame);
    EXPECT_EQ(host->log.size(), 2u) << "disabling keeps routines running";

    host->log.clear();
    host->SetEnabled(true);
    host->StartCoroutine(host->Waits(false, 0.1f));
    host->gameObject().SetActive(false);
    // Switching back on at once does not revive the routine: its "end" must be missing after twice
    // the wait.
    host->gameObject().SetActive(true);
    engine.RunFor(0.2, frame);
    EXPECT_EQ(host->log.size(), 1u) << "deactivation stops routines";

    host->log.clear();
    host->StartCoroutine(host->Waits(false, 0.1f));
    Destroy(&host->gameObject());
    engine.RunFor(0.2, frame);  // must not resume into a destroyed owner
}

TEST_F(TimeAndRoutineTest, NestedRoutinesResumeTheParentAndExceptionsAreLogged) {
    LogCapture capture;
    host->StartCoroutine(host->Parent());
    host->StartCoroutine(host->Throws());
    engine.RunFrames(3, frame);
    std::vector<std::string> expected = {"parent begin", "child begin", "child end", "parent end"};
    EXPECT_EQ(host->log, expected);
    EXPECT_EQ(capture.Count(LogLevel::Error, "routine failed"), 1u);
}

TEST_F(TimeAndRoutineTest, StopCoroutineStopsOnlyThatRoutine) {
    Coroutine first = host->StartCoroutine(host->Waits(false, 0.1f));
    host->StartCoroutine(host->Waits(false, 0.1f));
    EXPECT_TRUE(first.running());
    // Both routines are the same function with the same wait, so only the handle tells them apart,
    // and exactly one "end" may follow.
    host->StopCoroutine(first);
    engine.RunFor(0.2, frame);
    EXPECT_EQ(std::count(host->log.begin(), host->log.end(), "end"), 1);
}

TEST_F(TimeAndRoutineTest, NamedCallsFireCancelByNameAndCoexist) {
    int a = 0, b = 0;
    host->Invoke("A", 0.1f, [&] { ++a; });
    host->Invoke("A", 0.2f, [&] { ++a; });
    host->Invoke("B", 0.1f, [&] { ++b; });
    EXPECT_TRUE(host->IsInvoking("A"));
    host->CancelInvoke("B");
    EXPECT_FALSE(host->IsInvoking("B"));
    // Stops between the two calls named A: at 0.15 s the one due at 0.1 s has fired and the one
    // due at 0.2 s is pending. Another 0.1 s brings the second.
    engine.RunFor(0.15, frame);
    EXPECT_EQ(a, 1);
    EXPECT_TRUE(host->IsInvoking("A"));
    engine.RunFor(0.1, frame);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(host->IsInvoking());
}

TEST_F(TimeAndRoutineTest, ZeroSecondCallFiresNextFrameEvenAtTimeScaleZero) {
    Time::SetTimeScale(0.0f);
    int fired = 0, later = 0;
    host->Invoke("now", 0.0f, [&] { ++fired; });
    host->Invoke("later", 0.5f, [&] { ++later; });
    EXPECT_EQ(fired, 0);
    engine.Tick(frame);
    EXPECT_EQ(fired, 1);
    engine.RunFor(2.0, frame);
    EXPECT_EQ(later, 0);
}

TEST_F(TimeAndRoutineTest, FixedStepScaledWithTimeScaleKeepsFiftyStepsPerRealSecond) {
    for (float scale : {1.0f, 0.5f, 0.1f}) {
        Time::SetTimeScale(scale);
        // At scale 0.1 a real second holds 0.1 s of game time and the step shrinks to 0.002 s,
        // which gives 50 steps again. One step either way is allowed for time left over between
        // frames.
        Time::SetFixedDeltaTime(0.02f * scale);
        int before = host->fixedSteps;
        engine.RunFor(1.0, frame);
        EXPECT_NEAR(host->fixedSteps - before, 50, 1) << "scale " << scale;
    }
}

TEST_F(TimeAndRoutineTest, FrameDeltaIsCappedForTheFixedLoop) {
    engine.Tick(2.0);  // a long stall feeds at most 1/3 s of steps
    // 1/3 s holds 16 whole steps of 0.02 s (0.32 s). The scaled delta is capped as well, while the
    // unscaled one keeps the full 2 s.
    EXPECT_EQ(host->fixedSteps, 16);
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 3.0f, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 2.0f, 1e-6);
}
