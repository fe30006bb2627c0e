#pragma once
// Game clocks. Scaled time stops with the time scale; unscaled (real) time does not.
// Inside a fixed step, deltaTime and time report the fixed-step values.

namespace engine {

struct TimeState {
    double time = 0.0;              // scaled seconds since start, of the frame
    double fixedTime = 0.0;         // scaled seconds of fixed steps run
    double unscaledTime = 0.0;      // real seconds since start
    float deltaTime = 0.0f;         // scaled seconds of this frame (capped)
    float unscaledDeltaTime = 0.0f; // real seconds of this frame
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;   // scaled seconds per fixed step
    float maximumDeltaTime = 1.0f / 3.0f;  // cap on the scaled time one frame feeds the fixed loop
    long long frameCount = 0;
    long long fixedStepCount = 0;
    bool inFixedTimeStep = false;
    double fixedAccumulator = 0.0;
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static long long frameCount();
    static long long fixedStepCount();
    static bool inFixedTimeStep();
};

}  // namespace engine
