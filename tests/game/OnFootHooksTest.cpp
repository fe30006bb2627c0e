/*
 * Checks what the character does when it enters a tutorial volume and when its animation reports a
 * step or a landing. Table tests call the controller's callbacks directly to try one condition at
 * a time, and two longer tests reach the same callbacks through physics and the animator. Sounds
 * are observed by listing the audio sources that are playing and matching their clip names. A
 * source stays listed while it plays, so the tests destroy what they have counted before going on.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "OnFootFixture.h"
#include "ads/AdsManager.h"
#include "game/SoundManager.h"
#include "game/TutorialHandler.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"

namespace onfoottest {
namespace {

// Stands in for the tutorial: the override does not call the base NextStep, so a call has no
// effect except the count.
class CountingTutorial : public TutorialHandler {
public:
    void NextStep() override { ++steps; }
    int steps = 0;
};

class OnFootHooksTest : public OnFootFixture {
protected:
    // The box reaches 1 m from its centre on each side, and as a trigger it reports the character
    // without blocking it.
    engine::Collider& Volume(const char* tag, glm::vec3 center) {
        engine::GameObject* go = engine::GameObject::Create(std::string("Volume ") + tag);
        go->tag = tag;
        go->transform().SetPosition(center);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize({2.0f, 2.0f, 2.0f});
        box->SetIsTrigger(true);
        return *box;
    }
    // One-shot sources playing a clip whose name starts with `prefix`.
    static std::vector<engine::AudioSource*> Playing(const std::string& prefix) {
        std::vector<engine::AudioSource*> out;
        for (engine::AudioSource* s : engine::AudioSource::All()) {
            // Searching backwards from position 0 can match only at the start of the name, so this
            // is a prefix test: "footstep" finds "footstep2" as well. Sources without a clip are
            // skipped before the name is read.
            if (s->clip() && s->clip()->name().rfind(prefix, 0) == 0 && s->isPlaying()) out.push_back(s);
        }
        return out;
    }
    static engine::AnimationEvent Event(const char* function, float weight) {
        engine::AnimationEvent e;
        e.functionName = function;
        e.weight = weight;
        return e;
    }
};

struct TriggerCase {
    const char* name;
    bool facade;      // an ad facade is live
    int tutorialFlag; // persisted "IsTutorial"
    const char* tag;  // of the volume entered
    bool handler;     // a tutorial handler is live
    int steps;        // NextStep calls expected
};

// The first row meets all conditions and each later row breaks exactly one, so a failing row names
// the check that was lost.
const TriggerCase kTriggerCases[] = {
    {"tutorial running", true, 1, "Tutorial", true, 1},
    {"tutorial over", true, 0, "Tutorial", true, 0},
    {"flag not exactly 1", true, 2, "Tutorial", true, 0},
    {"other volume", true, 1, "Untagged", true, 0},
    {"no facade", false, 1, "Tutorial", true, 0},
    {"no handler", true, 1, "Tutorial", false, 0},
};

TEST_F(OnFootHooksTest, ATutorialVolumeAdvancesTheTutorialOnlyWhileItRuns) {
    OnFootController& c = Spawn();
    for (const TriggerCase& tc : kTriggerCases) {
        SCOPED_TRACE(tc.name);
        engine::PlayerPrefs::SetInt("IsTutorial", tc.tutorialFlag);
        engine::GameObject* facade = nullptr;
        if (tc.facade) (facade = engine::GameObject::Create("Ads"))->AddComponent<AdsManager>();
        CountingTutorial* tutorial = nullptr;
        if (tc.handler) tutorial = engine::GameObject::Create("Tutorial")->AddComponent<CountingTutorial>();
        // At 50 m up the volume is out of the character's reach, so the direct call below is the
        // only thing that can enter it.
        engine::Collider& volume = Volume(tc.tag, {0.0f, 50.0f, 0.0f});
        engine::LogCapture log;
        c.OnTriggerEnter(volume);
        if (tutorial) {
            EXPECT_EQ(tutorial->steps, tc.steps);
        }
        // The log line goes with the step itself, so a row without a handler expects neither.
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "TUT"), static_cast<std::size_t>(tc.steps));
        // The next row must not find this row's facade or handler, so they are destroyed here and
        // a frame is run before the next set is created.
        for (engine::GameObject* go : {facade, tutorial ? &tutorial->gameObject() : nullptr, &volume.gameObject()}) {
            if (go) engine::Destroy(go);
        }
        Run(kFrame);
    }
}

TEST_F(OnFootHooksTest, WalkingIntoATutorialVolumeStepsTheTutorialOnce) {
    engine::GameObject::Create("Ads")->AddComponent<AdsManager>();
    auto* tutorial = engine::GameObject::Create("Tutorial")->AddComponent<CountingTutorial>();
    // The volume spans z = 3 to 5 and y = 0 to 2, right across the path of a character walking
    // north from the origin.
    Volume("Tutorial", {0.0f, 1.0f, 4.0f});
    Spawn();
    inputs().useInputActions = false;
    inputs().move = {0.0f, 1.0f};
    Run(4.0);  // through the volume and out again
    // At 2 m/s the 4 s walk covers a little under 8 m, so 6 m is well past the far side at z = 5
    // and the single step includes the way out.
    EXPECT_GT(Position().z, 6.0f);
    EXPECT_EQ(tutorial->steps, 1);
}

struct SoundCase {
    const char* name;
    const char* function;  // animation event
    float weight;
    bool soundOn;
    bool manager;      // a sound manager is live
    bool clips;        // footstep clips are set
    const char* heard; // clip name prefix expected, or null
};

// The weights 0.6 and 0.5 enclose the limit for steps: a clip at exactly half weight is already
// silent.
const SoundCase kSoundCases[] = {
    {"step", "OnFootstep", 0.6f, true, true, true, "footstep"},
    {"step of a weak clip", "OnFootstep", 0.5f, true, true, true, nullptr},
    {"step, sound off", "OnFootstep", 1.0f, false, true, true, nullptr},
    {"step, no manager", "OnFootstep", 1.0f, true, false, true, nullptr},
    {"step, no clips", "OnFootstep", 1.0f, true, true, false, nullptr},
    {"landing", "OnLand", 0.9f, true, true, true, "landing"},
    {"landing of a weak clip", "OnLand", 0.4f, true, true, true, nullptr},
    {"landing, sound off", "OnLand", 1.0f, false, true, true, nullptr},
};

TEST_F(OnFootHooksTest, StepAndLandingSoundsNeedAStrongClipAndTheSoundSwitch) {
    // Away from the origin, a sound left at the world's zero point would fail the position check
    // below.
    OnFootController& c = Spawn({3.0f, 0.0f, -2.0f});
    // This is a copy, since the rows replace the controller's own list and later ones need the
    // clips back.
    const auto steps = c.FootstepAudioClips;
    for (const SoundCase& sc : kSoundCases) {
        SCOPED_TRACE(sc.name);
        engine::PlayerPrefs::SetInt("IsSoundOn", sc.soundOn ? 1 : 0);
        engine::GameObject* sound = nullptr;
        if (sc.manager) (sound = engine::GameObject::Create("Sound"))->AddComponent<SoundManager>();
        c.FootstepAudioClips = sc.clips ? steps : std::vector<engine::AudioClipPtr>{};
        const engine::AnimationEvent e = Event(sc.function, sc.weight);
        if (std::string(sc.function) == "OnLand") c.OnLand(e);
        else c.OnFootstep(e);

        const auto heard = Playing(sc.heard ? sc.heard : "");
        if (!sc.heard) {
            // A silent row looks for both kinds of sound, so playing the wrong one fails too.
            EXPECT_TRUE(Playing("footstep").empty());
            EXPECT_TRUE(Playing("landing").empty());
        } else {
            // The assertion stops the test here if nothing was heard, before the first element is
            // read.
            ASSERT_EQ(heard.size(), 1u);
            // At the capsule's centre, at the set volume.
            const glm::vec3 at = heard[0]->transform().position();
            EXPECT_NEAR(glm::length(at - (Position() + capsule().center)), 0.0f, 1e-4f);
            EXPECT_FLOAT_EQ(heard[0]->volume(), c.FootstepAudioVolume);
            // The clip may still be playing when the next row starts and would then be counted
            // there.
            engine::Destroy(&heard[0]->gameObject());
        }
        if (sound) engine::Destroy(sound);
        Run(kFrame);
    }
}

TEST_F(OnFootHooksTest, EachStepPicksOneOfTheFootstepClips) {
    OnFootController& c = Spawn();
    engine::GameObject::Create("Sound")->AddComponent<SoundManager>();
    std::set<std::string> names;
    // If both clips are equally likely, the chance that 20 picks miss one of them is 2 / 2^20,
    // about two in a million.
    for (int i = 0; i < 20; ++i) {
        c.OnFootstep(Event("OnFootstep", 1.0f));
        for (engine::AudioSource* s : Playing("footstep")) {
            names.insert(s->clip()->name());
            engine::Destroy(&s->gameObject());
        }
        Run(kFrame);
    }
    EXPECT_EQ(names, (std::set<std::string>{"footstep", "footstep2"}));
}

TEST_F(OnFootHooksTest, TheWalkingAnimationStepsTwiceACycleAndAJumpLandsOnce) {
    engine::GameObject::Create("Sound")->AddComponent<SoundManager>();
    OnFootController& c = Spawn({0.0f, 0.0f, 0.0f}, 0.0f, true);
    int stepsHeard = 0;
    int landingsHeard = 0;
    // Advances like Run but listens after each tick. Sources are destroyed as soon as they are
    // counted, so a sound lasting several frames counts once.
    auto count = [&](double seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            engine_.Tick(kFrame);
            stepsHeard += static_cast<int>(Playing("footstep").size());
            landingsHeard += static_cast<int>(Playing("landing").size());
            for (auto* s : Playing("")) engine::Destroy(&s->gameObject());
        }
    };
    count(1.0);
    EXPECT_EQ(stepsHeard, 0);  // standing still
    inputs().useInputActions = false;
    inputs().move = {0.0f, 1.0f};
    count(0.5);  // easing into the walk
    // Steps heard while the walk was blending in are dropped, so that the next two seconds measure
    // a steady walk.
    stepsHeard = 0;
    count(2.0);  // the walk clip is 1 s with two steps
    // Two cycles of two steps make 4. One more or less is allowed because a step can fall on
    // either edge of the window.
    EXPECT_NEAR(stepsHeard, 4, 1);
    EXPECT_EQ(landingsHeard, 0);

    // The character comes to a stop first, so the jump starts from standing.
    inputs().move = glm::vec2(0.0f);
    count(1.0);
    inputs().jump = true;
    count(2.0);
    EXPECT_TRUE(c.Grounded);
    EXPECT_EQ(landingsHeard, 1);
}

}  // namespace
}  // namespace onfoottest
