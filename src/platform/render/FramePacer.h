#pragma once
// How long a frame must last at least, from the game's frame-rate and vsync settings.
// vSyncCount > 0 wins over targetFrameRate; where the driver cannot sync (offscreen), the
// loop waits out the refresh period itself so it does not spin.

namespace engine {

struct FramePacing {
    int targetFrameRate = -1;     // frames per second; -1 or 0 is the platform default (uncapped)
    int vSyncCount = 1;           // 0 off, n: every n-th refresh
    bool vsyncApplied = false;    // the swap itself waits for the refresh
    float refreshRate = 60.0f;    // Hz; 0 or less counts as 60
    bool minimised = false;       // nothing is drawn: idle at a low rate
};

// Minimum seconds per frame; 0 means no waiting beyond the swap.
double MinimumFrameSeconds(const FramePacing& pacing);

}  // namespace engine
