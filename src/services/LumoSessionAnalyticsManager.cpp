/*
 * Runs one coroutine per component that counts seconds and walks a table of milestones. When the
 * next entry's tick comes up and its switch is on, the coroutine sends the event through the live
 * LumoAnalysisManager, updates currentMinutes and raises the static event. Sending depends on the
 * analytics gate; the last two steps do not.
 */
#include "services/LumoSessionAnalyticsManager.h"

#include "services/LumoAnalysisManager.h"

namespace services {

const std::array<LumoSessionAnalyticsManager::Milestone, 14>& LumoSessionAnalyticsManager::Milestones() {
    using M = LumoSessionAnalyticsManager;
    // Entries must stay in ascending tick order, since Count looks at one entry at a time, and no
    // tick may exceed its loop limit of 3000.
    static const std::array<Milestone, 14> table = {{
        {60, &M::for1minutes, &on1minuteMethod, "Session_1_Minutes", 1},
        {120, &M::for2minutes, &on2minuteMethod, "Session_2_Minutes", 2},
        {180, &M::for3minutes, &on3minuteMethod, "Session_3_Minutes", 3},
        {240, &M::for4minutes, &on4minuteMethod, "Session_4_Minutes", 4},
        {300, &M::for5minutes, &on5minuteMethod, "Session_5_Minutes", 5},
        {600, &M::for10minutes, &on10minuteMethod, "Session_10_Minutes", 10},
        {900, &M::for15inutes, &on15minuteMethod, "Session_15_Minutes", 15},
        {1200, &M::for20inutes, &on20minuteMethod, "Session_20_Minutes", 20},
        {1500, &M::for25inutes, &on25minuteMethod, "Session_25_Minutes", 25},
        {1800, &M::for30inutes, &on30minuteMethod, "Session_30_Minutes", 30},
        {2100, &M::for35inutes, &on35minuteMethod, "Session_35_Minutes", 35},
        {2400, &M::for40inutes, &on40minuteMethod, "Session_40_Minutes", 40},
        {2700, &M::for45inutes, &on45minuteMethod, "Session_45_Minutes", 45},
        {3000, &M::for50inutes, &on50minuteMethod, "Session_50_Minutes", 50},
    }};
    return table;
}

void LumoSessionAnalyticsManager::EnableAll() {
    for (const Milestone& m : Milestones()) this->*m.enabled = true;
}

void LumoSessionAnalyticsManager::SendAnalytics(const char* eventName) {
    LumoAnalysisManager* manager = LumoAnalysisManager::instance();
    if (manager && manager->sendAnalytics) manager->CustomEvent(eventName);
}

void LumoSessionAnalyticsManager::Start() { StartCoroutine(Count()); }

engine::Routine LumoSessionAnalyticsManager::Count() {
    co_await engine::WaitForSecondsRealtime(0.5f);
    currentMinutes = 0;
    // With no manager at this point the count ends for good, and this run raises no milestone
    // event.
    if (!LumoAnalysisManager::instance()) co_return;
    const auto& table = Milestones();
    std::size_t next = 0;
    for (int i = 0; i <= 3000; ++i) {
        co_await engine::WaitForSecondsRealtime(1.0f);
        // i is still 0 after the first one-second wait, so tick 60 matches after the 61st.
        if (next < table.size() && table[next].tick == i) {
            // The cursor moves on even when the switch is off, so a disabled milestone does not
            // block the later ones.
            const Milestone& m = table[next++];
            if (this->*m.enabled) {
                SendAnalytics(m.name);
                // Set before the event is raised, so listeners already read the new minute count.
                currentMinutes = m.minutes;
                m.raised->Invoke();
            }
        }
    }
}

}  // namespace services
