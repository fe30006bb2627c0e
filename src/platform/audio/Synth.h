#pragma once
// Small signal tools for making the game's sounds in code: noise, filters, envelopes.
#include <cstdint>
#include <vector>

namespace engine::synth {

// Repeatable white noise in -1..1.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    float Next();

private:
    std::uint32_t state_;
};

// One-pole low-pass filter.
class LowPass {
public:
    LowPass(float cutoffHz, int sampleRate);
    float Process(float x);

private:
    float a_;
    float z_ = 0.0f;
};

// Band-pass biquad (constant peak gain).
class BandPass {
public:
    BandPass(float centreHz, float q, int sampleRate);
    float Process(float x);

private:
    float b0_, b2_, a1_, a2_;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Exponential decay with a short linear attack: 0 at t = 0, 1 at `attack`, then e^(-t/decay).
float Envelope(float t, float attack, float decay);

// Scales so the largest magnitude is `peak`; silence stays silence.
void Normalize(std::vector<float>& samples, float peak);
// Linear fades at both ends (in samples), so one-shots start and end without a click.
void FadeEdges(std::vector<float>& samples, int fadeIn, int fadeOut);
// Folds the last `overlap` samples over the start with a cross-fade and drops them,
// so the clip loops without a seam.
void MakeLoop(std::vector<float>& samples, int overlap);

}  // namespace engine::synth
