// The first-run tutorial on the game HUD: its start, the step table, the brake's resume
// handler, the real-time long-wheelie hint and the end that returns to mode selection.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "game/TutorialHandler.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/math/Rotation.h"
#include "platform/ui/UiBuilder.h"
#include "riding/MobileButtonHandler.h"
#include "riding/MotoController.h"
#include "services/AnalyticsSink.h"

namespace hudtest {
namespace {

using Names = std::vector<std::string>;
using onfoottest::kFrame;

// Builds a tutorial over the HUD and records what it does. Tests move it on by calling NextStep
// themselves and do not wait for the player actions that the Detect flags stand for, so a step can
// be checked without riding a bike.
class TutorialHandlerTest : public HudFixture {
protected:
    TutorialHandlerTest() {
        // The sender captures this fixture, so it has to be taken away in the destructor before
        // the list it fills is gone.
        services::AnalyticsSink::SetSender([this](const std::string& name) {
            sent.push_back(name);
            return true;
        });
    }
    ~TutorialHandlerTest() override {
        services::AnalyticsSink::SetSender(nullptr);
        // Time scale and volume are global, and steps 3 to 5 can leave both at 0. Without the
        // reset the next test would begin with time stopped.
        engine::Time::SetTimeScale(1.0f);
        engine::AudioListener::SetVolume(1.0f);
    }

    // Creates an object and files it under its name for Shown(). Hints start hidden by default so
    // that a step showing one is noticeable; things a step must hide are created shown.
    engine::GameObject* Hint(const std::string& name, bool shown = false) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(shown);
        hints[name] = go;
        return go;
    }
    engine::Button* HomeOf(const engine::Ref<engine::GameObject>& panel) {
        return panel->transform().Find("HomeButton")->gameObject().GetComponent<engine::Button>();
    }

    // A tutorial over the HUD's controls, with named stand-ins for the hints. Nothing has
    // started until the next Run.
    TutorialHandler& Build(int stuntButtons = 2) {
        auto* t = engine::GameObject::Create("TutorialHandler")->AddComponent<TutorialHandler>();
        engine::Transform& root = ui().gameObject().transform();
        // The button is added to the existing brake control, so the handler under test and the
        // brake test press the same one.
        brake = hud_.ride.brake->gameObject().AddComponent<engine::Button>();
        t->BrakeButton = &hud_.ride.brake->gameObject();
        t->WheelieButton = &hud_.ride.wheelie->gameObject();
        t->StoppieButton = &hud_.ride.stoppie->gameObject();
        t->joystick = &hud_.ride.joystick->gameObject();
        hints["BrakeButton"] = t->BrakeButton.get();
        hints["WheelieButton"] = t->WheelieButton.get();
        hints["StoppieButton"] = t->StoppieButton.get();
        hints["joystick"] = t->joystick.get();
        for (auto* control : {t->BrakeButton.get(), t->WheelieButton.get(), t->StoppieButton.get(), t->joystick.get()}) {
            // Controls begin hidden, so that finding one shown later is the work of a step.
            control->SetActive(false);
        }
        t->RaceButton = Hint("RaceButton");
        t->Controls = Hint("Controls");
        t->CrashHomeButton = HomeOf(ui().CrashedPanel);
        t->StuckHomeButton = HomeOf(ui().StuckPanel);
        for (int i = 0; i < stuntButtons; ++i) {
            t->StuntButtons.push_back(engine::UiBuilder::CreateButton(root, "Stunt" + std::to_string(i), "S",
                                                                      {0, 0}, {100.0f * i, 0}, {80, 80}));
        }
        t->TutorialThingsToDisable = {Hint("Pause", true), Hint("Settings", true)};
        t->FirstBike = {Hint("FirstBike", true)};
        engine::GameObject* pos = Hint("BikePos", true);
        // A position and turn away from the origin, so that a bike left where it was created
        // cannot pass for a placed one.
        pos->transform().SetPositionAndRotation({5.0f, 0.0f, 7.0f}, engine::Euler(0.0f, 90.0f, 0.0f));
        t->BikePos = &pos->transform();
        t->ArrowIndicators = {Hint("Arrow1"), Hint("Arrow2")};
        t->MoveIndicator = Hint("MoveIndicator");
        t->JoystickGlow = Hint("JoystickGlow");
        t->SitOnBikeIndicator = Hint("SitOnBikeIndicator");
        t->SitOnBikeIndicator2 = Hint("SitOnBikeIndicator2");
        t->TryWheelieText = Hint("TryWheelieText");
        t->WheelieGlow = Hint("WheelieGlow");
        t->BrakeIndicator = Hint("BrakeIndicator");
        t->BrakeText = Hint("BrakeText");
        t->MaintainText = Hint("MaintainText");
        t->TryStuntsText = Hint("TryStuntsText");
        t->StuntGlow = Hint("StuntGlow");
        t->LongWheelieIndicator = Hint("LongWheelieIndicator");
        t->BuyButtonBikePanel = Hint("BuyButtonBikePanel", true);
        t->TryTextBikePanel = Hint("TryTextBikePanel");
        game_->DummyBikes = Hint("DummyBikes", true);
        // Shown here so that step 2 can be seen to hide it.
        ui().GetoffBikeBtn->SetActive(true);
        return *t;
    }

    // The ridden bike, holding the wheelie; inactive, so only its input flag matters.
    TarvelScripts::MotoController& Ride() {
        BikePlaceholder& p = Park({1, 0, true});
        engine::GameObject* bike = engine::GameObject::Create("RiddenBike");
        bike->SetActive(false);
        auto* moto = bike->AddComponent<TarvelScripts::MotoController>();
        moto->wheelieInput = true;
        p.BikeRef = bike;
        // Makes this the controller's current bike, which puts its wheelieInput within reach of
        // the steps that clear it.
        game_->bikePlaceholder = &p;
        return *moto;
    }

    // Active tutorial, started: step 0 has run.
    TutorialHandler& Started(int stuntButtons = 2) {
        // The facade has to exist before the first frame: without it the tutorial does not start,
        // as the NoFacade case shows. After that one frame steps is 2.
        Ads();
        TutorialHandler& t = Build(stuntButtons);
        Run(kFrame);
        return t;
    }
    // Runs steps until the counter reads toSteps, so the step with that number is still to come.
    // From a started tutorial, Advance(t, 6) runs steps 2 to 5. It does nothing if the counter is
    // already there, and no frames pass.
    static void Advance(TutorialHandler& t, int toSteps) {
        while (t.steps < toSteps) t.NextStep();
    }

    // An unknown name throws from at(), so a misspelt hint fails the test and does not read as
    // hidden.
    bool Shown(const std::string& name) { return hints.at(name)->activeSelf(); }
    static float Volume() { return engine::AudioListener::volume(); }

    std::map<std::string, engine::GameObject*> hints;
    engine::Button* brake = nullptr;
    Names sent;
};

TEST_F(TutorialHandlerTest, StartPlacesTheBikeHidesTheExtrasAndRunsTheFirstStep) {
    TutorialHandler& t = Started();
    EXPECT_EQ(sent, Names{"Tutorial_Start"});
    EXPECT_EQ(t.steps, 2) << "step 0 also skips the empty step 1";
    EXPECT_FLOAT_EQ(hints["FirstBike"]->transform().position().x, 5.0f);
    EXPECT_FLOAT_EQ(hints["FirstBike"]->transform().position().z, 7.0f);
    // The angle goes through a rotation and back, so it is compared with a tolerance.
    EXPECT_NEAR(hints["FirstBike"]->transform().eulerAngles().y, 90.0f, 0.01f);
    EXPECT_FALSE(Shown("Pause"));
    EXPECT_FALSE(Shown("Settings"));
    for (const auto& b : t.StuntButtons) EXPECT_FALSE(b->interactable);
    EXPECT_FALSE(Shown("BuyButtonBikePanel"));
    EXPECT_TRUE(Shown("TryTextBikePanel"));
    for (const char* name : {"MoveIndicator", "JoystickGlow", "SitOnBikeIndicator", "SitOnBikeIndicator2", "Arrow1",
                             "Arrow2"}) {
        EXPECT_TRUE(Shown(name)) << name;
    }
    EXPECT_FALSE(t.CrashHomeButton->interactable);
    EXPECT_FALSE(t.StuckHomeButton->interactable);
    EXPECT_FALSE(game_->IsProtectionOn) << "crashes end the run unless the remote switch says otherwise";
    // Nothing is being watched for yet; step 2 is the first to set a Detect flag.
    EXPECT_FALSE(t.DetectWheelie || t.DetectBrake || t.DetectStunt || t.DetectLongWheelie);
}

// One way for the tutorial to stay off. It takes both the facade and a stored flag of exactly 1 to
// start, and each case breaks one of the two.
struct InactiveCase {
    const char* name;
    bool facade;
    int flag;  // persisted "IsTutorial"
};

// Reuses the tutorial fixture and adds the parameter, so the inactive cases run on the same
// objects as the active ones.
class TutorialInactiveTest : public TutorialHandlerTest, public ::testing::WithParamInterface<InactiveCase> {};

TEST_P(TutorialInactiveTest, NothingHappens) {
    // Stored before the first frame, because that is when the start decides whether to run.
    engine::PlayerPrefs::SetInt("IsTutorial", GetParam().flag);
    if (GetParam().facade) Ads();
    TutorialHandler& t = Build();
    Run(kFrame);
    EXPECT_EQ(t.steps, 0);
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(Shown("MoveIndicator"));
    // The extras are still shown and the home buttons still work, so an inactive start leaves the
    // normal HUD untouched.
    EXPECT_TRUE(Shown("Pause"));
    EXPECT_TRUE(Shown("BuyButtonBikePanel"));
    EXPECT_TRUE(t.CrashHomeButton->interactable);
    EXPECT_FALSE(t.DetectWheelie || t.DetectBrake || t.DetectStunt || t.DetectLongWheelie);
}

INSTANTIATE_TEST_SUITE_P(Cases, TutorialInactiveTest,
                         ::testing::Values(InactiveCase{"FlagZero", true, 0}, InactiveCase{"FlagTwo", true, 2},
                                           InactiveCase{"NoFacade", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The remote switch is read when the first step runs, and protection is its opposite: crashes
// allowed gives false, crashes not allowed gives true.
TEST_F(TutorialHandlerTest, RemoteCrashSwitchDecidesTheProtection) {
    for (bool canCrash : {true, false}) {
        SCOPED_TRACE(canCrash ? "crashes allowed" : "crashes protected");
        services::LumoRemoteConfig::Can_Tutorial_Crash = canCrash;
        game_->IsProtectionOn = false;
        // No facade: the start does nothing, and the first step is run by hand.
        auto& t = *engine::GameObject::Create("TutorialHandler")->AddComponent<TutorialHandler>();
        Run(kFrame);
        t.CrashHomeButton = HomeOf(ui().CrashedPanel);
        t.StuckHomeButton = HomeOf(ui().StuckPanel);
        // Set after the idle start, so that the step run by hand is what turns the buttons off.
        t.CrashHomeButton->interactable = true;
        t.StuckHomeButton->interactable = true;
        t.NextStep();
        EXPECT_EQ(game_->IsProtectionOn, !canCrash);
        EXPECT_FALSE(t.CrashHomeButton->interactable);
        EXPECT_FALSE(t.StuckHomeButton->interactable);
        // The handler is destroyed and a frame run, so the second round begins with a fresh one
        // whose counter is 0.
        engine::Destroy(&t.gameObject());
        Run(kFrame);
    }
}

TEST_F(TutorialHandlerTest, StepTableFromTheGetOnToTheEnd) {
    // What one NextStep call must leave behind. The rows follow on from each other: state a step
    // does not touch carries over from the row before.
    struct Row {
        int before;
        const char* log;  // empty: the step logs nothing
        bool wheelie, brake, stunt;
        float time;  // time scale and master volume after it
        Names shown, hidden;
    };
    // Step 3 stops time, and it stays at 0 through steps 4 and 5 because nobody presses the brake
    // here; step 6 sets it back to 1. At most one Detect flag is on after a step, so each step
    // also has to clear the one before.
    const std::vector<Row> rows = {
        {2, "STEP 2 - Wheelie", true, false, false, 1.0f,
         {"Controls", "TryWheelieText", "WheelieGlow", "WheelieButton"}, {"SitOnBikeIndicator", "DummyBikes"}},
        {3, "STEP 3 - Braking", false, true, false, 0.0f, {"BrakeIndicator", "BrakeText", "BrakeButton"},
         {"WheelieButton", "TryWheelieText", "WheelieGlow"}},
        {4, "STEP 4 - Try Maintain Wheelie", true, false, false, 0.0f, {"MaintainText", "WheelieButton", "WheelieGlow"},
         {"BrakeIndicator", "BrakeText"}},
        {5, "STEP 5 - Try Stunts", false, false, true, 0.0f, {"TryStuntsText", "StuntGlow"},
         {"TryWheelieText", "BrakeIndicator", "BrakeText", "WheelieGlow", "MaintainText"}},
        {6, "", false, false, false, 1.0f, {"RaceButton", "StoppieButton"}, {"TryStuntsText", "StuntGlow"}},
        {7, "", false, false, false, 1.0f, {"joystick", "Pause", "Settings"}, {"LongWheelieIndicator"}},
    };
    TutorialHandler& t = Started();
    TarvelScripts::MotoController& moto = Ride();
    auto* wheelieHeld = hud_.ride.wheelie->GetComponent<TarvelScripts::MobileButtonHandler>();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.before);
        ASSERT_EQ(t.steps, row.before);
        // The wheelie is held again before each step, so a cleared input is the doing of that step
        // and not of an earlier one.
        moto.wheelieInput = true;
        wheelieHeld->buttonPressed = 1;
        // A new capture for each row, so the count covers the messages of this step alone.
        engine::LogCapture log;
        t.NextStep();
        EXPECT_EQ(t.steps, row.before + 1);
        // Counts by the common prefix first, so a step that logs a second step's message fails,
        // and steps 6 and 7 must log none.
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "STEP "), *row.log ? 1u : 0u);
        if (*row.log) {
            EXPECT_EQ(log.Count(engine::LogLevel::Info, row.log), 1u);
        }
        EXPECT_EQ(t.DetectWheelie, row.wheelie);
        EXPECT_EQ(t.DetectBrake, row.brake);
        EXPECT_EQ(t.DetectStunt, row.stunt);
        EXPECT_FALSE(t.DetectLongWheelie) << "only 2 s of real time after step 6";
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), row.time);
        EXPECT_FLOAT_EQ(Volume(), row.time);
        for (const std::string& name : row.shown) EXPECT_TRUE(Shown(name)) << name;
        for (const std::string& name : row.hidden) EXPECT_FALSE(Shown(name)) << name;
        // Effects that belong to a single step and have no column in the table.
        switch (row.before) {
            case 2: EXPECT_FALSE(ui().GetoffBikeBtn->activeSelf()); break;
            case 3:
                EXPECT_EQ(wheelieHeld->buttonPressed, 0) << "the vanished wheelie button counts as let go";
                EXPECT_FALSE(moto.wheelieInput);
                break;
            case 5:
                EXPECT_TRUE(t.StuntButtons[0]->interactable);
                EXPECT_FALSE(t.StuntButtons[1]->interactable) << "only the first stunt is taught";
                EXPECT_FALSE(moto.wheelieInput);
                break;
            case 6:
                for (const auto& b : t.StuntButtons) EXPECT_TRUE(b->interactable);
                break;
            case 7:
                EXPECT_EQ(sent, (Names{"Tutorial_Start", "Tutorial_End"}));
                EXPECT_TRUE(ui().CongratsPanel->activeSelf());
                EXPECT_EQ(ui().CongratsMsgText->text, "Tutorial Completed");
                break;
            default: break;
        }
        if (row.before == 4 || row.before == 2) {
            EXPECT_TRUE(moto.wheelieInput) << "steps without the input clear leave the bike alone";
        }
    }
}

TEST_F(TutorialHandlerTest, BrakePressResumesTimeUntilStepFourTakesTheHandlerAway) {
    TutorialHandler& t = Started();
    int wired = 0;
    // Stands for a binding made in the scene, to be told apart from the listener that the tutorial
    // adds and later removes.
    brake->onClick.AddWiredListener([&wired] { ++wired; });
    // Runs step 2 alone, so the next call is step 3.
    Advance(t, 3);
    t.NextStep();  // step 3: time stops
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    brake->Press();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Volume(), 1.0f);
    EXPECT_EQ(wired, 1);

    t.NextStep();  // step 4
    EXPECT_EQ(brake->onClick.listenerCount(), 1u) << "only the scene's binding is left";
    // The first press set time and volume back to 1, and step 4 does not stop them again. They are
    // zeroed by hand so that a handler still attached would show.
    engine::Time::SetTimeScale(0.0f);
    engine::AudioListener::SetVolume(0.0f);
    brake->Press();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f) << "the brake no longer resumes time";
    EXPECT_EQ(wired, 2) << "the scene's binding still fires";
}

// The wait started by step 6 counts real time, so a stopped clock must not hold it back. The
// checks fall at 1.9 s and at 1.9 + 0.15 = 2.05 s, on either side of the 2 s mark.
TEST_F(TutorialHandlerTest, LongWheelieHintComesAfterTwoRealSecondsEvenWithTimeStopped) {
    TutorialHandler& t = Started();
    Advance(t, 6);
    t.NextStep();
    // Step 6 has just set time running again, so it is stopped here, after the step and before the
    // wait goes on.
    engine::Time::SetTimeScale(0.0f);
    Run(1.9);
    EXPECT_FALSE(t.DetectLongWheelie);
    EXPECT_FALSE(Shown("LongWheelieIndicator"));
    Run(0.15);
    EXPECT_TRUE(t.DetectLongWheelie);
    EXPECT_TRUE(Shown("LongWheelieIndicator"));
    Run(5.0);
    // Another 5 s pass to show that the flag stays set once the hint has come.
    EXPECT_TRUE(t.DetectLongWheelie) << "never cleared";
}

TEST_F(TutorialHandlerTest, EndClearsTheFlagOnceAndGoesToModeSelectionWithoutAnAd) {
    TutorialHandler& t = Started();
    Advance(t, 7);
    t.NextStep();  // step 7
    // The long-wheelie condition still holds on later physics steps: those only count.
    for (int i = 0; i < 3; ++i) t.NextStep();
    // Step 7 leaves the counter at 8 and the three extra calls take it to 11, with no second
    // Tutorial_End.
    EXPECT_EQ(t.steps, 11);
    EXPECT_EQ(sent, (Names{"Tutorial_Start", "Tutorial_End"}));

    // The wait before leaving runs on scaled time. 2.0 s count here, the 5.0 s at scale 0 do not,
    // and 1.9 s more make 3.9 s, still inside the tutorial. The last 0.2 s bring it to 4.1 s, past
    // the end of the wait.
    Run(2.0);
    engine::Time::SetTimeScale(0.0f);  // a pause holds the scaled wait
    Run(5.0);
    EXPECT_TRUE(AdsManager::IsTutorial());
    EXPECT_FALSE(game_->IsLeaving());
    engine::Time::SetTimeScale(1.0f);
    Run(1.9);
    EXPECT_TRUE(AdsManager::IsTutorial());
    Run(0.2);
    // The fallback is 1, so reading 0 proves that the flag was stored as cleared and not just
    // missing.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsTutorial", 1), 0);
    EXPECT_TRUE(game_->dontShowModeAD);
    EXPECT_TRUE(game_->IsLeaving());
    EXPECT_TRUE(AdsManager::instance->GoToModeSelection);
    EXPECT_TRUE(ui().LoadingPanel->activeSelf());
    EXPECT_TRUE(ads_->interstitials.empty()) << "no interstitial on the way out";
    // One more step, then longer than the whole wait, so that an ending started a second time
    // would have had time to show.
    t.NextStep();
    Run(5.0);
    EXPECT_EQ(sent, (Names{"Tutorial_Start", "Tutorial_End"})) << "the end ran once";
}

TEST_F(TutorialHandlerTest, MissingReferencesAndManagersAreSkipped) {
    Ads();
    // Added bare, without Build(), so the handler's references are left unset when the steps run.
    auto* t = engine::GameObject::Create("TutorialHandler")->AddComponent<TutorialHandler>();
    services::AnalyticsSink::SetSender(nullptr);
    game_->bikePlaceholder = nullptr;
    Run(kFrame);
    EXPECT_EQ(t->steps, 2);
    engine::Destroy(&ui().gameObject());
    engine::Destroy(&game_->gameObject());
    // Runs a frame so that the HUD and the controller are gone before the steps look for them.
    Run(kFrame);
    // Six calls run steps 2 to 7, which takes the counter from 2 to 8.
    for (int i = 0; i < 6; ++i) t->NextStep();
    EXPECT_EQ(t->steps, 8);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // Long enough for both waits: the 2 s of real time for the hint and the roughly 4 s of scaled
    // time before leaving. Step 7 ran before the first was over and did not cancel it.
    Run(6.5);
    EXPECT_TRUE(t->DetectLongWheelie);
    EXPECT_FALSE(AdsManager::IsTutorial()) << "the flag clears even with no controller to leave through";
}

// Registration happens when a handler is created, and the first live one keeps the place. Ads() is
// not called, so none of the three starts its steps.
TEST_F(TutorialHandlerTest, OnlyTheFirstLiveTutorialRegistersAndACopyStays) {
    auto* first = engine::GameObject::Create("First")->AddComponent<TutorialHandler>();
    auto* second = engine::GameObject::Create("Second")->AddComponent<TutorialHandler>();
    Run(kFrame);
    EXPECT_EQ(TutorialHandler::Instance.get(), first);
    engine::Ref<TutorialHandler> copy(second);
    EXPECT_TRUE(copy) << "a later copy is not destroyed";
    engine::Destroy(&first->gameObject());
    // Destruction is given a frame to finish before Instance is read.
    Run(kFrame);
    // The second handler is still alive but does not move up; the place stays empty until a new
    // handler is created.
    EXPECT_FALSE(TutorialHandler::Instance) << "the destroyed one is no longer reachable";
    auto* third = engine::GameObject::Create("Third")->AddComponent<TutorialHandler>();
    EXPECT_EQ(TutorialHandler::Instance.get(), third);
}

}  // namespace
}  // namespace hudtest
