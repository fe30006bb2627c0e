#pragma once
// Tuning of the rider's idle jitter. The jitter is worked out but moves no target.
namespace TarvelScripts {

struct NoiseProperties {
    bool useNoise = false;     // Refresh the random jitter value
    float noiseRange = 1.0f;   // Spread of the jitter value
    float speedScale = 1.0f;   // 1..100; the shortest refresh interval is 1 / this (s)
};

}  // namespace TarvelScripts
