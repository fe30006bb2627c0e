#pragma once

// How a run ended.
enum class FailScenario {
    Crash = 0,   // thrown off the bike
    Busted = 1,  // touched by the police car
    Stuck = 2,   // the bike did not move
};

const char* FailScenarioName(FailScenario scenario);
