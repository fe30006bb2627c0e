#pragma once
// Controller of one game scene. So far it carries the run state and the persisted values the
// bike reads and writes; the scene flow grows around them.
#include "game/FailScenario.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class PoliceHandler;

class GameManager : public engine::Component {
public:
    // The current controller: set when one is created, the newest wins, never cleared.
    static inline engine::Ref<GameManager> Instance;

    bool OpenWorldMode = false;        // True in the city scene, false on the track
    float CurrentBestStuntTime = 0.0f; // Longest single stunt of this run (s)
    int CurrentRewardEarned = 0;       // Largest cash of a single stunt in this run
    engine::Ref<::PoliceHandler> PoliceHandler;  // City only: the chase on this object
    bool IsGameOver = false;           // Set once by Failed
    bool IsProtectionOn = false;       // Crash protection active

    // Persisted at once in the settings store ("Cash", "BestStuntTime").
    static int Cash();
    static void SetCash(int cash);
    static float BestStuntTime();
    static void SetBestStuntTime(float seconds);

    // Ends the run once; later calls are ignored.
    virtual void Failed(FailScenario scenario);

    void Awake() override;
    void Start() override;
};
