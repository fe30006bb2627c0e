#pragma once
// The first-run tutorial of the track scene: a step machine that shows and hides the scene's
// hints and controls, tells the stunt handler which event to report next through the Detect
// flags, and twice stops the game's time until the player presses the control being taught.
// It only runs while the persisted tutorial flag is set; its last step clears that flag and
// returns to the menu's mode selection.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "riding/RideTutorial.h"

class TutorialHandler : public TarvelScripts::RideTutorial {
public:
    // The first live tutorial of the scene. A later copy neither registers nor destroys itself.
    static inline engine::Ref<TutorialHandler> Instance;

    static constexpr float kLongWheelieHintDelay = 2.0f;  // Step 6 to the long-wheelie hint (real s)
    static constexpr float kEndDelay = 4.0f;              // Congratulation to mode selection (scaled s)
    static constexpr float kLongWheelieSeconds = 5.0f;    // Counted wheelie time of the long-wheelie lesson (s)

    // What the stunt handler reports next; raised and cleared only by the steps.
    bool DetectWheelie = false;      // A steep wheelie
    bool DetectBrake = false;        // The safe end of a stunt
    bool DetectStunt = false;        // A stunt pose
    bool DetectLongWheelie = false;  // A 5 s wheelie
    bool stopMovement = false;       // Holds the on-foot character still (the scene may set it)
    int steps = 0;                   // The step NextStep runs; restarts with every scene load

    // Scene content the steps switch.
    std::vector<engine::Ref<engine::GameObject>> TutorialThingsToDisable;  // Hidden until the end
    engine::Ref<engine::GameObject> joystick;       // Steering, shown at the end
    engine::Ref<engine::GameObject> WheelieButton;  // Carries the wheelie's MobileButtonHandler
    engine::Ref<engine::GameObject> StoppieButton;
    engine::Ref<engine::GameObject> BrakeButton;    // Carries a Button whose press resumes time
    engine::Ref<engine::GameObject> RaceButton;
    engine::Ref<engine::GameObject> Controls;       // The riding controls group
    engine::Ref<engine::Button> CrashHomeButton;    // Home of the crash panel
    engine::Ref<engine::Button> StuckHomeButton;    // Home of the stuck panel
    std::vector<engine::Ref<engine::Button>> StuntButtons;  // Stunt poses, the first one taught
    std::vector<engine::Ref<engine::GameObject>> FirstBike; // Moved to BikePos at the start
    engine::Ref<engine::Transform> BikePos;
    std::vector<engine::Ref<engine::GameObject>> ArrowIndicators;
    engine::Ref<engine::GameObject> MoveIndicator, JoystickGlow;
    engine::Ref<engine::GameObject> SitOnBikeIndicator, SitOnBikeIndicator2;
    engine::Ref<engine::GameObject> TryWheelieText, WheelieGlow;
    engine::Ref<engine::GameObject> BrakeIndicator, BrakeText;
    engine::Ref<engine::GameObject> MaintainText;
    engine::Ref<engine::GameObject> TryStuntsText, StuntGlow;
    engine::Ref<engine::GameObject> LongWheelieIndicator;
    engine::Ref<engine::GameObject> BuyButtonBikePanel, TryTextBikePanel;

    // Runs the step `steps` names and moves the counter on; it checks nothing else.
    // Virtual only so that tests can count the calls.
    virtual void NextStep();
    // Time and sound run again.
    void ContinueTime();

    // The bike's events, each moving the step on when the lesson waits for it.
    void WheelieCounted(float stuntSeconds) override;
    void StuntPitch(float pitch, float steepPitch) override;
    void StuntEndedSafely() override;
    void StuntPoseChosen() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StepStart();
    void StepWheelie();
    void StepBraking();
    void StepMaintain();
    void StepStunts();
    void StepStuntDone();
    void StepFinish();
    // The ridden bike lets go of the wheelie.
    static void ClearBikeInput();
    engine::Routine LongWheelieHint();
    engine::Routine EndTutorial();
};
