/*
 * Lets tests see which calls reach the game managers by overriding those calls to write into
 * public vectors and counters. The game manager still runs its base behaviour after recording,
 * while the others replace theirs. Nothing here clears a record, so a test that checks several
 * cases resets it itself.
 */
#pragma once
// Game managers that record what the bike asks of them.
#include <string>
#include <vector>

#include "game/GameManager.h"
#include "game/PoliceHandler.h"
#include "game/SoundManager.h"
#include "game/TutorialHandler.h"

namespace ridetest {

struct RecordingGameManager : GameManager {
    std::vector<FailScenario> failures;
    void Failed(FailScenario scenario) override {
        failures.push_back(scenario);
        GameManager::Failed(scenario);
    }
};

struct RecordingPoliceHandler : PoliceHandler {
    std::vector<std::string> starts;
    std::vector<bool> stops;
    void StartChase(engine::GameObject&, std::string_view violation) override { starts.emplace_back(violation); }
    void StopChase(bool survived) override { stops.push_back(survived); }
};

struct RecordingSoundManager : SoundManager {
    int crashes = 0;
    int scratches = 0;
    void PlaySound(const engine::AudioClipPtr& clip) override {
        // The null check keeps a null clip from matching a Crash clip that was never set.
        if (clip && clip == Crash) ++crashes;
    }
    void PlayScratchSound() override { ++scratches; }
};

struct RecordingTutorial : TutorialHandler {
    int steps = 0;
    void NextStep() override { ++steps; }
};

}  // namespace ridetest
