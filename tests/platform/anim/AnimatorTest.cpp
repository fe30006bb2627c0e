/*
 * Checks the animator against a small state table: which state and clip play, how clips share
 * weight, and when events fire. The fixture gives the animator its controller and records each
 * reported state change and event in two lists. Tests then set parameters, advance time and
 * compare the lists. Time is advanced by calling Step directly, so no frames are needed, except in
 * the last test, which runs the engine to check the clock. The blend weight test stands apart from
 * the fixture, with a controller of its own and a plain calculation to compare with.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

using namespace engine;

namespace {

using Mode = AnimatorConditionMode;

// A bike rider's table: idle, pulling away, reversing, a jump, and a walk/run blend.
std::shared_ptr<AnimatorController> RiderController() {
    auto c = std::make_shared<AnimatorController>();
    // Gear's default of 1 is read back in the test of unknown names, to show that nothing
    // disturbed it.
    c->AddParameter("Speed", AnimatorParameterType::Float)
        .AddParameter("isAirborne", AnimatorParameterType::Bool)
        .AddParameter("Jump", AnimatorParameterType::Trigger)
        .AddParameter("Gear", AnimatorParameterType::Int, 1.0f);
    // Added first, and the animator starts in it without a call to Play.
    c->AddState({.name = "OnBike", .clip = {.name = "MotoIdle", .length = 1.0f}});
    // The clip runs once. Its event lies at half of 0.5 s, so Kick is due 0.25 s after the state
    // starts.
    c->AddState({.name = "Start",
                 .clip = {.name = "MotoIdleToStart", .length = 0.5f, .loop = false,
                          .events = {{.functionName = "Kick", .normalizedTime = 0.5f}}}});
    c->AddState({.name = "Reverse", .clip = {.name = "MotoReverse", .length = 1.0f}});
    c->AddState({.name = "Air", .clip = {.name = "MotoAir", .length = 1.0f}});
    // Speed 2 or less gives Walk alone, 5 or more gives Run alone, and values between mix the two.
    // Event times are fractions of the cycle, so they shift in seconds as the blended length
    // changes.
    c->AddState({.name = "Locomotion",
                 .blendParameter = "Speed",
                 .blend = {{.clip = {.name = "Walk", .length = 1.0f,
                                     .events = {{.functionName = "OnFootstep", .normalizedTime = 0.25f},
                                                {.functionName = "OnFootstep", .normalizedTime = 0.75f}}},
                            .threshold = 2.0f},
                           {.clip = {.name = "Run", .length = 0.6f,
                                     .events = {{.functionName = "OnFootstep", .normalizedTime = 0.5f}}},
                            .threshold = 5.0f}}});
    // With a duration of 0 the new state is current after the same step, with no fade to wait for.
    c->AddTransition({.from = "OnBike", .to = "Start", .conditions = {{"Speed", Mode::Greater, 0.1f}}, .duration = 0.0f});
    c->AddTransition({.from = "OnBike", .to = "Reverse", .conditions = {{"Speed", Mode::Less, -0.1f}}, .duration = 0.0f});
    // No condition is set: the clip's full length has to pass, and then a fade of 0.2 s leads back
    // to idle.
    c->AddTransition({.from = "Start", .to = "OnBike", .hasExitTime = true, .exitTime = 1.0f, .duration = 0.2f});
    // No source state is named here; the jump test takes this transition from OnBike.
    c->AddTransition({.from = "", .to = "Air", .conditions = {{"Jump", Mode::If}}, .duration = 0.0f});
    // This holds as soon as isAirborne is false, so a test that wants to stay in Air must set the
    // flag before it jumps.
    c->AddTransition({.from = "Air", .to = "OnBike", .conditions = {{"isAirborne", Mode::IfNot}}, .duration = 0.0f});
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        animator->SetController(RiderController());
        // Listening starts after the controller is set, so anything reported while setting it
        // stays out of the lists.
        animator->stateChanged.AddListener([this](const std::string& from, const std::string& to) {
            changes.emplace_back(from, to);
        });
        animator->animationEvent.AddListener([this](const AnimationEvent& e) { events.push_back(e); });
    }
    void Run(double seconds, double dt = 0.05) {
        // The small margin absorbs rounding in t. Ten additions of 0.05 give slightly less than
        // 0.5, and without the margin Run(0.5) would take an eleventh step.
        for (double t = 0.0; t < seconds - 1e-9; t += dt) animator->Step(static_cast<float>(dt));
    }

    // Must stay above the animator, whose initialiser creates an object and so needs a living
    // engine.
    Engine engine;
    Animator* animator = GameObject::Create("rider")->AddComponent<Animator>();
    std::vector<std::pair<std::string, std::string>> changes;
    std::vector<AnimationEvent> events;
};

TEST_F(AnimatorTest, ParametersDriveStatesAndEveryChangeIsReported) {
    EXPECT_EQ(animator->currentStateName(), "OnBike");
    EXPECT_EQ(animator->currentClipName(), "MotoIdle");

    animator->SetFloat("Speed", 1.0f);
    animator->Step(0.05f);
    EXPECT_EQ(animator->currentClipName(), "MotoIdleToStart");
    // Back to 0 before the clip ends; at 1.0 the return to OnBike would lead straight into Start
    // again.
    animator->SetFloat("Speed", 0.0f);

    // The start clip runs out, then fades back to idle over 0.2 s.
    Run(0.5);
    EXPECT_TRUE(animator->IsInTransition());
    // During a fade the state being left still counts as current, and the one coming in is read
    // through the "next" calls.
    EXPECT_EQ(animator->currentClipName(), "MotoIdleToStart");
    EXPECT_EQ(animator->GetNextAnimatorStateInfo().name, "OnBike");
    Run(0.2);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->currentClipName(), "MotoIdle");

    // The fade back counts as one change, not one at its start and another at its end.
    std::vector<std::pair<std::string, std::string>> expected = {{"OnBike", "Start"}, {"Start", "OnBike"}};
    EXPECT_EQ(changes, expected);
}

TEST_F(AnimatorTest, ConditionsCompareAsTheirModesSay) {
    struct Case {
        float speed;
        const char* state;
    };
    // Both comparisons are strict: a speed of exactly 0.1 or -0.1 stays in OnBike, and only values
    // beyond them leave it.
    for (Case c : {Case{0.1f, "OnBike"}, Case{0.11f, "Start"}, Case{-0.1f, "OnBike"}, Case{-0.5f, "Reverse"}}) {
        // The case before may have ended in Start or Reverse, so each one is put back to idle.
        animator->Play("OnBike");
        animator->SetFloat("Speed", c.speed);
        animator->Step(0.01f);
        EXPECT_EQ(animator->currentStateName(), c.state) << "speed " << c.speed;
    }
}

TEST_F(AnimatorTest, TriggerFiresOneTransitionAndIsConsumed) {
    // Without this the animator could leave Air again on the step after the jump.
    animator->SetBool("isAirborne", true);
    animator->SetTrigger("Jump");
    animator->Step(0.05f);
    EXPECT_EQ(animator->currentStateName(), "Air");
    // A trigger can be read like a bool, and reads false once a transition has used it.
    EXPECT_FALSE(animator->GetBool("Jump"));

    animator->SetBool("isAirborne", false);
    // The first step leaves Air. The second gives a trigger that was still set the chance to jump
    // again.
    animator->Step(0.05f);
    animator->Step(0.05f);
    EXPECT_EQ(animator->currentStateName(), "OnBike");  // not back to Air: the trigger was used
}

TEST_F(AnimatorTest, EventsFireAtTheirTimesWithTheClipsBlendWeight) {
    animator->Play("Locomotion");
    animator->SetFloat("Speed", 2.75f);  // a quarter of the way from walk to run
    auto clips = animator->GetCurrentAnimatorClipInfo();
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].clipName, "Walk");
    EXPECT_NEAR(clips[0].weight, 0.75f, 1e-6f);
    EXPECT_NEAR(clips[1].weight, 0.25f, 1e-6f);

    // One cycle of the blended state lasts 0.75 * 1 + 0.25 * 0.6 = 0.9 s.
    Run(0.9, 0.01);
    ASSERT_EQ(events.size(), 3u);
    int walkSteps = 0, runSteps = 0;
    for (const auto& e : events) {
        EXPECT_EQ(e.functionName, "OnFootstep");
        EXPECT_EQ(e.stateName, "Locomotion");
        if (e.clipName == "Walk") {
            ++walkSteps;
            EXPECT_NEAR(e.weight, 0.75f, 1e-6f);
        } else {
            ++runSteps;
            EXPECT_NEAR(e.weight, 0.25f, 1e-6f);
        }
    }
    EXPECT_EQ(walkSteps, 2);
    EXPECT_EQ(runSteps, 1);
}

TEST_F(AnimatorTest, LoopingEventsFireOncePerCycleEvenInLongSteps) {
    animator->Play("Locomotion");
    // Speed 0 is below the lowest threshold, so the cycle is Walk's own 1 s.
    animator->SetFloat("Speed", 0.0f);  // walk only
    animator->Step(2.6f);               // events at 0.25, 0.75, 1.25, 1.75, 2.25
    EXPECT_EQ(events.size(), 5u);
    // Emptied so that the next count covers the second step alone.
    events.clear();
    animator->Step(0.2f);               // 2.6 .. 2.8: 2.75
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(AnimatorTest, OneShotClipEventFiresOnceAndTheClipHoldsItsEnd) {
    animator->Play("Start");
    // Stops past Kick at 0.25 s but before the clip ends at 0.5 s, where the fade to idle would
    // begin.
    Run(0.3);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].functionName, "Kick");
    EXPECT_EQ(events[0].weight, 1.0f);
}

TEST_F(AnimatorTest, CrossFadeSharesWeightBetweenTheTwoStates) {
    animator->Play("Locomotion");
    // Speed is still at its default of 0, so Locomotion plays Walk alone and each side of the fade
    // has one clip.
    animator->CrossFadeInFixedTime("Reverse", 1.0f);
    Run(0.3);
    EXPECT_TRUE(animator->IsInTransition());
    auto current = animator->GetCurrentAnimatorClipInfo();
    auto next = animator->GetNextAnimatorClipInfo();
    ASSERT_EQ(current.size(), 1u);
    ASSERT_EQ(next.size(), 1u);
    // After 0.3 s of a 1 s fade, the old state keeps 0.7 and the new one has 0.3.
    EXPECT_NEAR(current[0].weight, 0.7f, 1e-5f);
    EXPECT_NEAR(next[0].weight, 0.3f, 1e-5f);
    ASSERT_EQ(events.size(), 1u);  // walk's footstep at 0.25 s, faded out by a quarter
    // Each step of 0.05 s moves the fade by 0.05, so the event may be weighed one step early or
    // late, at 0.8 or 0.7. The tolerance covers just that.
    EXPECT_NEAR(events[0].weight, 0.75f, 0.051f);
    Run(0.7);
    EXPECT_EQ(animator->currentStateName(), "Reverse");
}

// currentClipName answers without building the clip list: it must name the list's front in
// plain states, anywhere along a blend, through a cross-fade to its end, and with nothing playing.
TEST_F(AnimatorTest, CurrentClipNameIsTheFrontOfTheClipList) {
    auto check = [&](const char* where) {
        auto clips = animator->GetCurrentAnimatorClipInfo();
        EXPECT_EQ(animator->currentClipName(), clips.empty() ? std::string() : clips.front().clipName) << where;
    };
    check("idle");
    animator->Play("Locomotion");
    // The values lie below, on, between and above the thresholds of 2 and 5. At 5 Walk weighs
    // nothing and drops out of the list, so the front becomes Run.
    for (float speed : {-1.0f, 2.0f, 2.75f, 4.999f, 5.0f, 9.0f}) {
        animator->SetFloat("Speed", speed);
        check("blend");
    }
    animator->SetFloat("Speed", 4.0f);
    animator->CrossFadeInFixedTime("Reverse", 0.5f);
    // Twelve steps of 0.05 s make 0.6 s, so the checks go on past the end of the 0.5 s fade.
    for (int i = 0; i < 12; ++i) {
        check("cross-fade");
        animator->Step(0.05f);
    }
    EXPECT_EQ(animator->currentClipName(), "MotoReverse");
    // An animator with no controller has nothing to play and must answer with an empty name and an
    // empty list.
    Animator* bare = GameObject::Create("bare")->AddComponent<Animator>();
    EXPECT_EQ(bare->currentClipName(), "");
    EXPECT_TRUE(bare->GetCurrentAnimatorClipInfo().empty());
}

// Blend weights are kept as the pair of neighbours that weigh anything, not a list: clip
// weights and the state's length must be the plain list's, bit for bit, along a blend with a
// repeated threshold, beyond both ends and at a parameter that is not a number.
TEST(AnimatorBlendTest, BlendWeightsMatchThePlainWeightList) {
    Engine engine;
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Speed", AnimatorParameterType::Float);
    // Walk and Jog share threshold 2. At exactly 2 the Crawl and Walk pair matches first and gives
    // Walk everything; just above 2 the Jog and Run pair takes over.
    const std::vector<BlendMotion> motions = {{.clip = {.name = "Crawl", .length = 1.7f}, .threshold = -1.0f},
                                              {.clip = {.name = "Walk", .length = 1.0f}, .threshold = 2.0f},
                                              {.clip = {.name = "Jog", .length = 0.8f}, .threshold = 2.0f},
                                              {.clip = {.name = "Run", .length = 0.6f}, .threshold = 5.5f}};
    c->AddState({.name = "Move", .blendParameter = "Speed", .blend = motions});
    Animator* animator = GameObject::Create("walker")->AddComponent<Animator>();
    animator->SetController(c);
    // Gives each motion a weight, in list order. At 0.5 the first pair matches with t = 1.5 / 3,
    // so Crawl and Walk get 0.5 each. For NaN each comparison is false, so all weights stay 0.
    auto plain = [&](float v) {
        std::vector<float> w(motions.size(), 0.0f);
        if (v <= motions.front().threshold) {
            w.front() = 1.0f;
        } else if (v >= motions.back().threshold) {
            w.back() = 1.0f;
        } else {
            for (std::size_t i = 0; i + 1 < motions.size(); ++i) {
                float lo = motions[i].threshold, hi = motions[i + 1].threshold;
                if (v >= lo && v <= hi) {
                    // Equal thresholds would divide by zero, so the lower motion takes the whole
                    // weight.
                    float t = hi > lo ? (v - lo) / (hi - lo) : 0.0f;
                    w[i] = 1.0f - t;
                    w[i + 1] = t;
                    break;
                }
            }
        }
        return w;
    };
    std::vector<float> speeds = {-3.0f, -1.0f, 0.0f, 1.999f, 2.0f, 2.001f, 4.0f, 5.5f, 8.0f, std::nanf("")};
    // Steps of 0.125 are exact in binary, so this run from -2 to 5.5 lands precisely on the
    // thresholds.
    for (int i = 0; i <= 60; ++i) speeds.push_back(-2.0f + 0.125f * static_cast<float>(i));
    for (float v : speeds) {
        animator->SetFloat("Speed", v);
        const std::vector<float> w = plain(v);
        std::vector<AnimatorClipInfo> want;
        float length = 0.0f;
        for (std::size_t i = 0; i < w.size(); ++i) {
            if (w[i] > 0.0f) want.push_back({motions[i].clip.name, w[i]});
            // Summed over the whole list in order, since the result is compared exactly. At 0.5
            // this gives 0.5 * 1.7 + 0.5 * 1.0 = 1.35 s, and for NaN it stays 0.
            length += w[i] * motions[i].clip.length;
        }
        const auto got = animator->GetCurrentAnimatorClipInfo();
        // Stops the test on a mismatch, because the loop below uses one index for both lists.
        ASSERT_EQ(got.size(), want.size()) << v;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].clipName, want[i].clipName) << v;
            // Compared for equality rather than nearness: the weights must match to the last bit.
            EXPECT_EQ(got[i].weight, want[i].weight) << v;
        }
        EXPECT_EQ(animator->currentClipName(), want.empty() ? std::string() : want.front().clipName) << v;
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().length, length) << v;
    }
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceAndChangeNothing) {
    LogCapture log;
    animator->SetFloat("Sped", 3.0f);
    // The same wrong name a second time must not add a warning.
    animator->SetFloat("Sped", 4.0f);
    animator->Play("Flying");
    EXPECT_EQ(log.Count(LogLevel::Warning, "Sped"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Flying"), 1u);
    EXPECT_EQ(animator->currentStateName(), "OnBike");
    EXPECT_FALSE(animator->HasParameter("Sped"));
    EXPECT_EQ(animator->GetInteger("Gear"), 1);
}

TEST_F(AnimatorTest, RunsOnTheFramesClockAndStopsWithTimeUnlessUnscaled) {
    animator->Play("Start");
    Time::SetTimeScale(0.0f);
    // One second is four times what Kick needs, so an empty list shows that the clip stood still.
    engine.RunFor(1.0, 0.05);
    EXPECT_TRUE(events.empty());
    animator->unscaledTime = true;
    // The clip goes on from its start, and 0.3 s carries it past Kick while the time scale is
    // still 0.
    engine.RunFor(0.3, 0.05);
    EXPECT_EQ(events.size(), 1u);
}

}  // namespace
