/*
 * Gives each way a run can end a fixed name, and "Unknown" to a value outside the enum.
 */
#include "riding/FailScenario.h"

const char* FailScenarioName(FailScenario scenario) {
    switch (scenario) {
        case FailScenario::Crash: return "Crash";
        case FailScenario::Busted: return "Busted";
        case FailScenario::Stuck: return "Stuck";
    }
    return "Unknown";
}
