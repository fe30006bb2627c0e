/*
 * Holds mono samples, either handed over at construction or made on demand. Both constructors fix
 * the sample count, rate and id up front, so a clip's length is known before its sound exists.
 * data() fills in a synthesised clip, and the destructor has the backend drop its copy for that
 * id.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioBackend.h"

namespace engine {

namespace {
std::atomic<std::uint64_t> nextClipId{1};
std::atomic<int> synthesisedCount{0};
}  // namespace

// made_ keeps its default of true, so data() returns these samples at once. samples_ is declared
// before sampleCount_, so the count comes from the vector already moved in.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      sampleCount_(static_cast<int>(samples_.size())),
      frequency_(std::max(frequency, 1)),
      id_(nextClipId++) {}

AudioClip::AudioClip(std::string name, int sampleCount, int frequency, Synthesiser make)
    : name_(std::move(name)),
      sampleCount_(std::max(sampleCount, 0)),
      frequency_(std::max(frequency, 1)),
      id_(nextClipId++),
      make_(std::move(make)),
      made_(false) {}

AudioClipPtr AudioClip::CreateSynthesised(std::string name, int sampleCount, int frequency, Synthesiser make) {
    return std::make_shared<const AudioClip>(std::move(name), sampleCount, frequency, std::move(make));
}

std::span<const float> AudioClip::data() const {
    // The acquire pairs with the release store below: a thread that sees true also sees the
    // finished samples_.
    if (!made_.load(std::memory_order_acquire)) {
        std::call_once(once_, [this] {
            // If make_ throws, the once_flag stays unset and the next data() call tries again.
            samples_ = make_();
            samples_.resize(static_cast<std::size_t>(sampleCount_));  // the length promised is the length played
            make_ = nullptr;
            ++synthesisedCount;
            made_.store(true, std::memory_order_release);
        });
    }
    return samples_;
}

int AudioClip::SynthesisedCount() { return synthesisedCount.load(); }

AudioClip::~AudioClip() { audio_backend::ForgetClip(id_); }

AudioClipPtr AudioClip::Create(std::string name, std::vector<float> samples, int frequency) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), frequency);
}

AudioClipPtr AudioClip::Sine(float frequencyHz, float seconds, int sampleRate, float amplitude) {
    // Rounds to the nearest sample: 0.5 s at 48000 gives 24000. A negative duration gives an empty
    // clip.
    int count = std::max(0, static_cast<int>(std::lround(seconds * static_cast<float>(sampleRate))));
    std::vector<float> samples(static_cast<std::size_t>(count));
    const double step = 2.0 * std::numbers::pi * frequencyHz / sampleRate;
    for (int i = 0; i < count; ++i) samples[static_cast<std::size_t>(i)] = amplitude * static_cast<float>(std::sin(step * i));
    return Create("sine", std::move(samples), sampleRate);
}

float AudioClip::length() const { return static_cast<float>(sampleCount_) / static_cast<float>(frequency_); }

}  // namespace engine
