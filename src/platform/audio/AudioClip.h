#pragma once
// A mono PCM sound made by the program. Clips are immutable and shared between sources;
// the device copy of the samples is made on first play and freed with the clip. A synthesised
// clip makes its samples on first use of `data()`, from any thread, once: a run that never
// plays it (a headless one) never pays for it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    // Samples are mono floats in -1..1; values outside are clipped when played.
    AudioClip(std::string name, std::vector<float> samples, int frequency);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    static AudioClipPtr Create(std::string name, std::vector<float> samples, int frequency);
    // `make` must give `sampleCount` samples; it runs on the first `data()`.
    using Synthesiser = std::function<std::vector<float>()>;
    AudioClip(std::string name, int sampleCount, int frequency, Synthesiser make);
    static AudioClipPtr CreateSynthesised(std::string name, int sampleCount, int frequency, Synthesiser make);
    // A pure tone, for tests and calibration.
    static AudioClipPtr Sine(float frequencyHz, float seconds, int sampleRate = 48000, float amplitude = 0.5f);

    const std::string& name() const { return name_; }
    float length() const;                      // seconds at pitch 1
    int frequency() const { return frequency_; }  // samples per second
    int samples() const { return sampleCount_; }
    int channels() const { return 1; }
    std::span<const float> data() const;
    bool synthesised() const { return made_.load(); }
    // Clips synthesised so far in this process.
    static int SynthesisedCount();
    // Unique for the life of the process; keys the device's copy of the samples.
    std::uint64_t id() const { return id_; }

private:
    std::string name_;
    mutable std::vector<float> samples_;
    int sampleCount_;
    int frequency_;
    std::uint64_t id_;
    mutable Synthesiser make_;
    mutable std::once_flag once_;
    mutable std::atomic<bool> made_{true};
};

}  // namespace engine
