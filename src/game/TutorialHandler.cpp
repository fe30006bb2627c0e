/*
 * Walks a new player through the riding lessons in a fixed order. Start runs step 0; each further
 * NextStep call runs the step the counter names, and the Detect flags raised along the way decide
 * which bike event makes that call. A steep wheelie leads to braking, a safe end to a second
 * wheelie, another steep one to the stunt poses, a chosen pose to the long wheelie, and five
 * counted seconds to the finish. Braking and stunts stop time and need a press to restart it.
 * EndTutorial finally clears the persisted flag.
 */
#include "game/TutorialHandler.h"

#include <string>

#include "ads/AdsManager.h"
#include "game/BikePlaceholder.h"
#include "game/GameManager.h"
#include "game/TutorialState.h"
#include "game/UIManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Debug.h"
#include "platform/core/Shown.h"
#include "platform/core/Time.h"
#include "riding/MobileButtonHandler.h"
#include "riding/MotoController.h"
#include "services/AnalyticsSink.h"
#include "services/LumoRemoteConfig.h"

namespace {

// Scene references may be missing; a missing one is simply left out of the step.
using engine::SetShown;

void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (button) button->interactable = interactable;
}

// Time stops for the two moments that wait for a press; the sound goes with it.
void SetTimeRunning(bool running) {
    // Resuming sets both to exactly 1, whatever they were before the stop.
    const float value = running ? 1.0f : 0.0f;
    engine::Time::SetTimeScale(value);
    engine::AudioListener::SetVolume(value);
}

// Sent only while an analytics manager is there to take it.
void SendEvent(const std::string& name) {
    if (services::AnalyticsSink::HasSender()) services::AnalyticsSink::CustomEvent(name);
}

}  // namespace

void TutorialHandler::Awake() {
    // The first handler keeps the registration, so OnDestroy of a later copy must leave Instance
    // and Current alone.
    if (Instance) return;
    Instance = this;
    RideTutorial::Current = this;
}

void TutorialHandler::OnDestroy() {
    if (Instance.get() != this) return;
    Instance = nullptr;
    RideTutorial::Current = nullptr;
}

void TutorialHandler::WheelieCounted(float stuntSeconds) {
    if (DetectLongWheelie && InTutorial() && stuntSeconds >= kLongWheelieSeconds) NextStep();
}

void TutorialHandler::StuntPitch(float pitch, float steepPitch) {
    // A wheelie pitches negative: with a steepPitch of 40, -45 moves on and -30 does not.
    if (DetectWheelie && InTutorial() && pitch <= -steepPitch) NextStep();
}

void TutorialHandler::StuntEndedSafely() {
    // StepBraking raises this flag and StepMaintain clears it, so one lesson takes one safe end.
    if (DetectBrake) NextStep();
}

void TutorialHandler::StuntPoseChosen() {
    if (DetectStunt) NextStep();
}

void TutorialHandler::Start() {
    if (!InTutorial()) return;
    SendEvent("Tutorial_Start");
    if (BikePos) {
        for (const auto& bike : FirstBike) {
            if (bike) bike->transform().SetPositionAndRotation(BikePos->position(), BikePos->rotation());
        }
    }
    SetShown(TutorialThingsToDisable, false);
    // All poses are locked now; StepStunts frees the first and StepStuntDone the rest.
    for (const auto& button : StuntButtons) SetInteractable(button, false);
    SetShown(BuyButtonBikePanel, false);
    SetShown(TryTextBikePanel, true);
    // The tutorial's own step, whatever a subclass counts.
    TutorialHandler::NextStep();
}

void TutorialHandler::NextStep() {
    // The counter moves after the step has run, so it goes 0, 2, 3 and on to 8. Past 7 the default
    // case shows nothing, so the long-wheelie flag, still raised after the finish, cannot repeat
    // it.
    switch (steps) {
        case 0: StepStart(); break;
        case 2: StepWheelie(); break;
        case 3: StepBraking(); break;
        case 4: StepMaintain(); break;
        case 5: StepStunts(); break;
        case 6: StepStuntDone(); break;
        case 7: StepFinish(); break;
        default: break;
    }
    // Step 0 also skips 1, which has nothing to do.
    steps += steps == 0 ? 2 : 1;
}

void TutorialHandler::ContinueTime() { SetTimeRunning(true); }

// No Detect flag is raised here, so no bike event can leave this step; the next NextStep call has
// to come from elsewhere, such as a trigger volume tagged "Tutorial".
void TutorialHandler::StepStart() {
    SetShown(MoveIndicator, true);
    SetShown(JoystickGlow, true);
    SetInteractable(CrashHomeButton, false);
    SetInteractable(StuckHomeButton, false);
    if (!services::LumoRemoteConfig::Can_Tutorial_Crash) {
        if (GameManager* game = GameManager::Instance.get()) game->IsProtectionOn = true;
    }
    SetShown(SitOnBikeIndicator, true);
    SetShown(SitOnBikeIndicator2, true);
    SetShown(ArrowIndicators, true);
}

void TutorialHandler::StepWheelie() {
    engine::Debug::Log("STEP 2 - Wheelie");
    SetShown(SitOnBikeIndicator, false);
    if (UIManager* ui = UIManager::Instance.get()) SetShown(ui->GetoffBikeBtn, false);
    DetectWheelie = true;
    if (GameManager* game = GameManager::Instance.get()) SetShown(game->DummyBikes, false);
    SetShown(Controls, true);
    SetShown(TryWheelieText, true);
    SetShown(WheelieGlow, true);
    SetShown(WheelieButton, true);
}

void TutorialHandler::StepBraking() {
    engine::Debug::Log("STEP 3 - Braking");
    SetTimeRunning(false);
    // Cleared before time resumes, or the next steep pitch report would run StepMaintain without
    // any braking.
    DetectWheelie = false;
    SetShown(WheelieButton, false);
    SetShown(TryWheelieText, false);
    SetShown(WheelieGlow, false);
    DetectBrake = true;
    SetShown(BrakeIndicator, true);
    SetShown(BrakeText, true);
    SetShown(BrakeButton, true);
    if (auto* button = BrakeButton ? BrakeButton->GetComponent<engine::Button>() : nullptr) {
        engine::Ref<TutorialHandler> self(this);
        button->onClick.AddListener([self] {
            if (self) self->ContinueTime();
        });
    }
    // The wheelie control vanished under the finger: it counts as let go.
    if (auto* held = WheelieButton ? WheelieButton->GetComponent<TarvelScripts::MobileButtonHandler>() : nullptr) {
        held->buttonPressed = 0;
    }
    ClearBikeInput();
}

void TutorialHandler::StepMaintain() {
    engine::Debug::Log("STEP 4 - Try Maintain Wheelie");
    DetectBrake = false;
    SetShown(BrakeIndicator, false);
    SetShown(BrakeText, false);
    // Only the code's own handlers go; the scene's bindings of the button stay.
    if (auto* button = BrakeButton ? BrakeButton->GetComponent<engine::Button>() : nullptr) {
        button->onClick.RemoveAllListeners();
    }
    SetShown(MaintainText, true);
    SetShown(WheelieButton, true);
    SetShown(WheelieGlow, true);
    // The same flag as in StepWheelie, but the counter is now past 4, so the next steep pitch runs
    // StepStunts.
    DetectWheelie = true;
}

void TutorialHandler::StepStunts() {
    engine::Debug::Log("STEP 5 - Try Stunts");
    DetectWheelie = false;
    SetShown(TryWheelieText, false);
    SetShown(BrakeIndicator, false);
    SetShown(BrakeText, false);
    SetShown(WheelieGlow, false);
    SetShown(MaintainText, false);
    // No button listener restarts time here: StepStuntDone does it once a pose is chosen.
    SetTimeRunning(false);
    SetShown(TryStuntsText, true);
    SetShown(StuntGlow, true);
    if (!StuntButtons.empty()) SetInteractable(StuntButtons.front(), true);
    DetectStunt = true;
    ClearBikeInput();
}

void TutorialHandler::StepStuntDone() {
    DetectStunt = false;
    SetTimeRunning(true);
    SetShown(TryStuntsText, false);
    SetShown(StuntGlow, false);
    SetShown(RaceButton, true);
    SetShown(StoppieButton, true);
    for (const auto& button : StuntButtons) SetInteractable(button, true);
    // The flag for the last lesson is raised inside the coroutine, so a wheelie reported before
    // the hint shows does not finish the tutorial.
    StartCoroutine(LongWheelieHint());
}

void TutorialHandler::StepFinish() {
    SetShown(LongWheelieIndicator, false);
    SetShown(joystick, true);
    SendEvent("Tutorial_End");
    if (UIManager* ui = UIManager::Instance.get()) ui->ShowCongrats("Tutorial Completed");
    SetShown(TutorialThingsToDisable, true);
    StartCoroutine(EndTutorial());
}

// Any missing link, from game manager to bike, ends this quietly. The search includes inactive
// children.
void TutorialHandler::ClearBikeInput() {
    GameManager* game = GameManager::Instance.get();
    BikePlaceholder* placeholder = game ? game->bikePlaceholder.get() : nullptr;
    engine::GameObject* bike = placeholder ? placeholder->BikeRef.get() : nullptr;
    if (!bike) return;
    if (auto* moto = bike->GetComponentInChildren<TarvelScripts::MotoController>(true)) moto->wheelieInput = false;
}

engine::Routine TutorialHandler::LongWheelieHint() {
    // Real time: it must come also while a stop holds the game's clock.
    co_await engine::WaitForSecondsRealtime(kLongWheelieHintDelay);
    DetectLongWheelie = true;
    SetShown(LongWheelieIndicator, true);
}

engine::Routine TutorialHandler::EndTutorial() {
    // Scaled time, unlike the hint's wait: a paused game delays the end.
    co_await engine::WaitForSeconds(kEndDelay);
    AdsManager::SetIsTutorial(false);
    if (GameManager* game = GameManager::Instance.get()) {
        // Set before ModeSelection so the flag is already up when that runs.
        game->dontShowModeAD = true;
        game->ModeSelection();
    }
}
