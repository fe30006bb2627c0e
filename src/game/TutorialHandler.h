#pragma once
// The first-run tutorial. So far only the steps the bike reports: each flag says the tutorial
// waits for that event, and NextStep moves it on.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class TutorialHandler : public engine::Component {
public:
    // The first tutorial wins; later copies destroy themselves.
    static inline engine::Ref<TutorialHandler> Instance;

    bool DetectWheelie = false;      // Waiting for a steep wheelie
    bool DetectBrake = false;        // Waiting for a stunt to end safely
    bool DetectStunt = false;        // Waiting for a stunt pose
    bool DetectLongWheelie = false;  // Waiting for a 5 s wheelie
    bool stopMovement = false;       // Holds the on-foot character still

    virtual void NextStep();

    void Awake() override;
};
