/*
 * Adds up play time per game mode and reports each milestone a mode's total reaches. SwitchMode
 * and StopTracking only set the mode and the flag that Update reads; Update does the adding and
 * passes due milestones to Report. Awake settles which copy lives on and zeroes both maps, so
 * totals start afresh with the surviving tracker.
 */
#include "game/ModeTimeTracker.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Time.h"
#include "services/AnalyticsSink.h"

const char* ModeTimeTracker::ModeName(GameMode mode) {
    switch (mode) {
        case GameMode::City: return "City";
        case GameMode::Track: return "Track";
    }
    return "Unknown";
}

std::string ModeTimeTracker::MilestoneEventName(GameMode mode, float minutes) {
    // The minutes are rounded to a whole number, so fractional milestones could share a name: 2.2
    // and 2 would both give "2".
    return fmt::format("{}_Session_{:.0f}_mint", ModeName(mode), minutes);
}

void ModeTimeTracker::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    // The root object is passed, so the tracker may sit on a child.
    engine::DontDestroyOnLoad(&transform().root()->gameObject());
    for (GameMode mode : {GameMode::City, GameMode::Track}) {
        timeSpentInMode[mode] = 0.0f;
        triggeredMilestones[mode].clear();
    }
}

void ModeTimeTracker::SwitchMode(GameMode mode) {
    currentMode = mode;
    isTracking = true;
    engine::Debug::Log(fmt::format("[ModeTimeTracker] Started tracking {} mode", ModeName(mode)));
}

void ModeTimeTracker::StopTracking() {
    isTracking = false;
    engine::Debug::Log("[ModeTimeTracker] Stopped tracking");
}

void ModeTimeTracker::Update() {
    if (!isTracking) return;
    float& total = timeSpentInMode[currentMode];
    total += engine::Time::deltaTime();
    const float minutes = total / 60.0f;
    std::vector<float>& reported = triggeredMilestones[currentMode];
    for (float milestone : milestoneMinutes) {
        // The exact float comparison works because `reported` holds copies of these same array
        // values. One long frame can pass several milestones, and each is then reported in turn.
        if (minutes < milestone || std::find(reported.begin(), reported.end(), milestone) != reported.end()) continue;
        reported.push_back(milestone);
        Report(currentMode, milestone);
    }
}

void ModeTimeTracker::Report(GameMode mode, float minutes) {
    const std::string name = MilestoneEventName(mode, minutes);
    engine::Debug::Log("[ModeTimeTracker] Milestone reached: " + name);
    // Marked as reported even without a manager: a milestone is never sent late.
    services::AnalyticsSink::CustomEvent(name);
}
