/*
 * Reads and writes the engine's TimeState directly and keeps no state of its own. While
 * inFixedTimeStep is set, deltaTime and timeAsDouble switch to the fixed-step values, and time
 * follows because it narrows timeAsDouble. The setters clamp bad input instead of rejecting it.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace engine {

namespace {
TimeState& T() { return Engine::Instance().time(); }
}  // namespace

float Time::deltaTime() { return T().inFixedTimeStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
// From 16384 seconds on, neighbouring floats are about 2 ms apart; timeAsDouble keeps the finer
// value.
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() { return T().inFixedTimeStep ? T().fixedTime : T().time; }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
double Time::unscaledTimeAsDouble() { return T().unscaledTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(T().unscaledTime); }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
// A zero step would never advance; keep a floor as engines do.
void Time::SetFixedDeltaTime(float seconds) { T().fixedDeltaTime = std::max(seconds, 0.0001f); }
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
float Time::timeScale() { return T().timeScale; }
// A scale of -1 becomes 0, so scaled time can stop but not run backwards.
void Time::SetTimeScale(float scale) { T().timeScale = std::max(scale, 0.0f); }
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { T().maximumDeltaTime = std::max(seconds, 0.0001f); }
long long Time::frameCount() { return T().frameCount; }
long long Time::fixedStepCount() { return T().fixedStepCount; }
bool Time::inFixedTimeStep() { return T().inFixedTimeStep; }

}  // namespace engine
