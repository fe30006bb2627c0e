/*
 * Generates and shapes sample buffers for code-made sounds. The noise and filter objects carry
 * state from one sample to the next, so they are called once per sample, in order, with a fresh
 * object for a fresh sound. The buffer functions work in place on a finished signal.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::synth {

// A nonzero state never becomes 0 here, and the constructor replaces a zero seed, which would
// otherwise stay stuck at 0.
float Noise::Next() {
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

LowPass::LowPass(float cutoffHz, int sampleRate)
    : a_(1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * cutoffHz / static_cast<float>(sampleRate))) {}

float LowPass::Process(float x) {
    // Moves a fixed fraction of the way to the input: 600 Hz at 44100 Hz gives a_ of about 0.082.
    z_ += a_ * (x - z_);
    return z_;
}

BandPass::BandPass(float centreHz, float q, int sampleRate) {
    float w = 2.0f * std::numbers::pi_v<float> * centreHz / static_cast<float>(sampleRate);
    float alpha = std::sin(w) / (2.0f * std::max(q, 0.01f));
    float a0 = 1.0f + alpha;
    b0_ = alpha / a0;
    b2_ = -alpha / a0;
    a1_ = -2.0f * std::cos(w) / a0;
    a2_ = (1.0f - alpha) / a0;
}

float BandPass::Process(float x) {
    float y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

float Envelope(float t, float attack, float decay) {
    if (t < 0.0f) return 0.0f;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

void Normalize(std::vector<float>& samples, float peak) {
    float largest = 0.0f;
    for (float s : samples) largest = std::max(largest, std::abs(s));
    // Near silence is left alone, since the division would give a huge or infinite gain.
    if (largest <= 1e-9f) return;
    float k = peak / largest;
    for (float& s : samples) s *= k;
}

void FadeEdges(std::vector<float>& samples, int fadeIn, int fadeOut) {
    int n = static_cast<int>(samples.size());
    fadeIn = std::min(fadeIn, n);
    fadeOut = std::min(fadeOut, n);
    for (int i = 0; i < fadeIn; ++i) samples[static_cast<std::size_t>(i)] *= static_cast<float>(i) / fadeIn;
    // Counts back from the end, so the very last sample is multiplied by 0.
    for (int i = 0; i < fadeOut; ++i) samples[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(i) / fadeOut;
}

void MakeLoop(std::vector<float>& samples, int overlap) {
    int n = static_cast<int>(samples.size());
    // At most half the buffer, so the head and tail regions cannot overlap.
    overlap = std::clamp(overlap, 0, n / 2);
    if (overlap == 0) return;
    int body = n - overlap;
    for (int i = 0; i < overlap; ++i) {
        float k = static_cast<float>(i) / overlap;
        auto head = static_cast<std::size_t>(i);
        auto tail = static_cast<std::size_t>(body + i);
        // The first sample becomes the one that followed the kept body, so wrapping round
        // continues the signal; the blend then returns to the original head.
        samples[head] = samples[head] * k + samples[tail] * (1.0f - k);
    }
    samples.resize(static_cast<std::size_t>(body));
}

}  // namespace engine::synth
