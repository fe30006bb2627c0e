#pragma once
// Measurements of rendered audio for the tests.
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace audio_test {

// One channel (0 left, 1 right) of interleaved stereo, dropping `skipFrames` at the start
// (gain changes ramp in over the first mix block).
inline std::vector<float> Channel(const std::vector<float>& stereo, int channel, std::size_t skipFrames = 0) {
    std::vector<float> out;
    for (std::size_t i = skipFrames * 2 + static_cast<std::size_t>(channel); i < stereo.size(); i += 2) out.push_back(stereo[i]);
    return out;
}

inline double Rms(const std::vector<float>& s) {
    if (s.empty()) return 0.0;
    double sum = 0.0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(s.size()));
}

// Frequency from rising zero crossings, interpolated between samples.
inline double ZeroCrossingFrequency(const std::vector<float>& s, int sampleRate) {
    double first = -1.0, last = -1.0;
    int count = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            double at = static_cast<double>(i - 1) + s[i - 1] / static_cast<double>(s[i - 1] - s[i]);
            if (first < 0.0) first = at;
            last = at;
            ++count;
        }
    }
    if (count < 2) return 0.0;
    return (count - 1) * sampleRate / (last - first);
}

// Amplitude of the component at `hz` (one bin of a DFT over the whole signal).
inline double ToneAmplitude(const std::vector<float>& s, int sampleRate, double hz) {
    double re = 0.0, im = 0.0;
    const double w = 2.0 * std::numbers::pi * hz / sampleRate;
    for (std::size_t i = 0; i < s.size(); ++i) {
        re += s[i] * std::cos(w * static_cast<double>(i));
        im += s[i] * std::sin(w * static_cast<double>(i));
    }
    return 2.0 * std::sqrt(re * re + im * im) / static_cast<double>(s.size());
}

}  // namespace audio_test
