#pragma once
// Counts real play time from its first frame and, at 1, 2, 3, 4, 5, 10, 15 ... 50 minutes, sends
// "Session_N_Minutes" and raises the milestone's static event, each only while its switch is
// on. Every new component counts again from 0; the count ignores the time scale.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace services {

class LumoSessionAnalyticsManager : public engine::Component {
public:
    enum class SessionThreshold {
        Session_1_Minutes, Session_2_Minutes, Session_3_Minutes, Session_4_Minutes, Session_5_Minutes,
        Session_10_Minutes, Session_15_Minutes, Session_20_Minutes, Session_25_Minutes, Session_30_Minutes,
        Session_35_Minutes, Session_40_Minutes, Session_45_Minutes, Session_50_Minutes,
    };
    using on1minute = engine::StaticEvent<>;  // every milestone's event has this shape

    // Switches (scene configuration), with each milestone's static event.
    bool for1minutes = false;
    static inline engine::StaticEvent<> on1minuteMethod;
    bool for2minutes = false;
    static inline engine::StaticEvent<> on2minuteMethod;
    bool for3minutes = false;
    static inline engine::StaticEvent<> on3minuteMethod;
    bool for4minutes = false;
    static inline engine::StaticEvent<> on4minuteMethod;
    bool for5minutes = false;
    static inline engine::StaticEvent<> on5minuteMethod;
    bool for10minutes = false;
    static inline engine::StaticEvent<> on10minuteMethod;
    bool for15inutes = false;
    static inline engine::StaticEvent<> on15minuteMethod;
    bool for20inutes = false;
    static inline engine::StaticEvent<> on20minuteMethod;
    bool for25inutes = false;
    static inline engine::StaticEvent<> on25minuteMethod;
    bool for30inutes = false;
    static inline engine::StaticEvent<> on30minuteMethod;
    bool for35inutes = false;
    static inline engine::StaticEvent<> on35minuteMethod;
    bool for40inutes = false;
    static inline engine::StaticEvent<> on40minuteMethod;
    bool for45inutes = false;
    static inline engine::StaticEvent<> on45minuteMethod;
    bool for50inutes = false;
    static inline engine::StaticEvent<> on50minuteMethod;

    int currentMinutes = 0;  // minutes of the last milestone reached
    // The most recently created component.
    static inline engine::Ref<LumoSessionAnalyticsManager> Instance;

    // Turns every switch on (the shipped scenes report every milestone).
    void EnableAll();
    void SendAnalytics(const char* eventName);

    void Awake() override { Instance = this; }
    void Start() override;

private:
    struct Milestone {
        int tick;
        bool LumoSessionAnalyticsManager::*enabled;
        engine::StaticEvent<>* raised;
        const char* name;
        int minutes;
    };
    static const std::array<Milestone, 14>& Milestones();
    engine::Routine Count();
};

}  // namespace services
