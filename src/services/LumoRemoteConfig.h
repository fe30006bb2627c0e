#pragma once
// Every remote value the game and the ad code read, as process-wide values with built-in
// defaults. Readers read the fields when they need them; a successful fetch overwrites them.
#include <string>
#include <vector>

namespace services {

// The one table of remote keys: kind, key on the server, field, built-in default, in the
// order a fetch reads them.
#define LUMO_REMOTE_VALUES(X)                                          \
    X(Bool, "Use_AppOpen_Ad", Use_AppOpen_Ad, true)                    \
    X(Time, "Rate_us_popup", Rate_us_popup, 60)                        \
    X(Time, "adDelayTime_sdk", adDelayTime_sdk, 10)                    \
    X(List, "deviceIds", deviceIds, {})                                \
    X(Time, "Inter_timer_ad", timerAdDelay, 60)                        \
    X(Bool, "Intr_slct_mod", ModeSelectionInter, true)                 \
    X(Bool, "Intr_trck_mod_bikecrsh", TrackCrashInter, true)           \
    X(Bool, "Intr_city_mod_bikecrsh", CityCrashInter, true)            \
    X(Bool, "Intr_no_unlock_bike", UnlockBikeInter, true)              \
    X(Bool, "Im_city_mod1", Show_Im_city_mod1, false)                  \
    X(Bool, "Im_city_mod2", Show_Im_city_mod2, false)                  \
    X(Bool, "Im_trck_modright1", Show_Im_trck_modright1, false)        \
    X(Bool, "Im_trck_modleft1", Show_Im_trck_modleft1, false)          \
    X(Bool, "Im_trck_modleft2", Show_Im_trck_modleft2, false)          \
    X(Bool, "Im_trck_modleft3", Show_Im_trck_modleft3, false)          \
    X(Bool, "Tutorial_crash_scenario", Can_Tutorial_Crash, true)       \
    X(Bool, "remove_ads_panel", remove_ads_panel, false)               \
    X(Bool, "Intr_paus", Intr_paus, false)

namespace remote_kind {
using Bool = bool;
using Time = int;  // seconds
using List = std::vector<std::string>;
}  // namespace remote_kind

class LumoRemoteConfig {
public:
#define LUMO_DECLARE_FIELD(kind, key, field, fallback) static inline remote_kind::kind field = fallback;
    LUMO_REMOTE_VALUES(LUMO_DECLARE_FIELD)
#undef LUMO_DECLARE_FIELD

    // Reads every key in order, each defaulting to the field's current value, then sets the
    // log level. A malformed "deviceIds" ends the pass there (the error propagates).
    static void FetchRemoteVariables();
    // Shows every log level on a listed device, else warnings and errors only; a level the
    // player chose at launch holds against both.
    static void SetLogStatus();
    // Back to the built-in defaults (tests; a new run starts from them anyway).
    static void ResetToDefaults();
};

}  // namespace services
