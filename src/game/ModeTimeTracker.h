#pragma once
// Play time per game mode for this run of the app, with one analytics event per mode the first
// time its total passes each milestone. Lives for the whole process; nothing is persisted.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class ModeTimeTracker : public engine::Component {
public:
    enum class GameMode { City = 0, Track = 1 };

    // The first tracker wins; later copies destroy their object.
    static inline engine::Ref<ModeTimeTracker> Instance;

    std::map<GameMode, float> timeSpentInMode;                  // Scaled play time per mode (s)
    std::map<GameMode, std::vector<float>> triggeredMilestones;  // Milestones reported per mode (min)
    GameMode currentMode = GameMode::City;                      // Mode being measured
    bool isTracking = false;                                    // Time is being added
    std::array<float, 7> milestoneMinutes{2, 5, 10, 15, 20, 25, 30};  // Reported in this order (min)

    // Measures `mode` from now on, continuing its earlier total.
    void SwitchMode(GameMode mode);
    void StopTracking();

    static const char* ModeName(GameMode mode);
    // "City_Session_2_mint" and the like.
    static std::string MilestoneEventName(GameMode mode, float minutes);

    void Awake() override;
    void Update() override;

private:
    void Report(GameMode mode, float minutes);
};
