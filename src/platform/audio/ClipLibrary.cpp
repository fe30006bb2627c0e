/*
 * Computes sound effects from sines, seeded noise and simple filters. A generator fills a buffer
 * sample by sample, then shapes its ends and level: one-shots are faded, while the engine and
 * siren loops are built so that their end meets their start. The constructor only wraps the
 * generators in clips; the samples are made later, on first use or on the WarmUp thread. The
 * single shared instance joins that thread before its clips are destroyed.
 */
#include "platform/audio/ClipLibrary.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <numbers>
#include <utility>

#include <fmt/format.h>

#include "platform/audio/Synth.h"
#include "platform/core/Debug.h"

namespace engine {

namespace {

using synth::Envelope;
constexpr int R = ClipLibrary::kSampleRate;
constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;

// Rounds down to whole samples. The constructor declares clip lengths with the same function that
// sizes the buffers, so the two agree: 0.05 s is 2205 samples in both.
int Count(float seconds) { return static_cast<int>(seconds * R); }
std::vector<float> Buffer(float seconds) { return std::vector<float>(static_cast<std::size_t>(Count(seconds))); }
float At(std::size_t i) { return static_cast<float>(i) / R; }

// A one-shot: faded ends so it starts and stops without a click, then levelled.
std::vector<float> Finish(std::vector<float> s, float peak) {
    // About 2 ms in (88 samples) and 10 ms out (441). Levelling comes second because a fade can
    // lower the loudest sample, which would leave the clip below `peak`.
    synth::FadeEdges(s, R / 500, R / 100);
    synth::Normalize(s, peak);
    return s;
}

// Harmonics of an engine's firing note, with the uneven beat of a twin.
float EngineTone(float phase, float beatPhase) {
    static constexpr float amp[] = {1.0f, 0.6f, 0.45f, 0.3f, 0.2f, 0.12f, 0.08f, 0.05f};
    float v = 0.0f;
    // The 0.7 rad step between harmonics keeps their crests from lining up into one sharp spike
    // per cycle.
    for (int k = 0; k < 8; ++k) v += amp[k] * std::sin(phase * static_cast<float>(k + 1) + 0.7f * static_cast<float>(k));
    return v * (1.0f + 0.25f * std::sin(beatPhase));
}

std::vector<float> Engine() {
    // One second of a 50 Hz note and its 25 Hz beat: whole cycles, so only the noise needs
    // the cross-fade to loop without a seam.
    const int overlap = R / 20;
    // Holds 46305 samples. MakeLoop folds the last 2205 into the start and drops them, leaving the
    // 44100 that the constructor declares for this clip.
    std::vector<float> s(static_cast<std::size_t>(R + overlap));
    synth::Noise noise(7);
    synth::LowPass rumble(600.0f, R);
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = At(i);
        float beat = TwoPi * 25.0f * t;
        // The noise swells and dies with the beat, its gain running from 0 to 2, so it pulses with
        // the note instead of hissing evenly.
        float v = EngineTone(TwoPi * 50.0f * t, beat) + 0.6f * rumble.Process(noise.Next()) * (1.0f + std::sin(beat));
        // tanh bends loud peaks over smoothly and keeps the sample within -1..1.
        s[i] = std::tanh(0.6f * v);
    }
    synth::MakeLoop(s, overlap);
    // Levelled after the cross-fade, which changes samples at the start and may remove the loudest
    // one with the tail.
    synth::Normalize(s, 0.7f);
    return s;
}

std::vector<float> BikeStart() {
    // Starter whirr, catch, a rev up and settle to idle.
    auto s = Buffer(1.4f);
    synth::Noise noise(11);
    synth::LowPass whirr(900.0f, R);
    float phase = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = At(i);
        // 30 Hz while cranking, up to 90 Hz at 0.7 s, then down to about 50 Hz at 1.4 s, which is
        // the note of the "engine" loop.
        float f = t < 0.3f ? 30.0f : (t < 0.7f ? 30.0f + (t - 0.3f) * 150.0f : 90.0f - (t - 0.7f) * 57.0f);
        // The phase is summed step by step because the pitch moves; computing it as f * t would
        // make the wave jump whenever f changes.
        phase += TwoPi * f / R;
        // The engine fades in from 0.25 s to 0.33 s, overlapping the starter, which stops at 0.32
        // s.
        float run = std::clamp((t - 0.25f) / 0.08f, 0.0f, 1.0f);
        float crank = t < 0.32f ? whirr.Process(noise.Next()) * (0.5f + 0.5f * std::sin(TwoPi * 12.0f * t)) : 0.0f;
        s[i] = 0.8f * crank + run * std::tanh(0.6f * EngineTone(phase, phase * 0.5f));
    }
    // Fades out over 0.2 s instead of using Finish, because the engine is still running at full
    // level when the buffer ends.
    synth::FadeEdges(s, R / 500, R / 5);
    synth::Normalize(s, 0.7f);
    return s;
}

std::vector<float> Crash() {
    auto s = Buffer(1.2f);
    synth::Noise noise(3);
    synth::LowPass body(3000.0f, R);
    static constexpr float metal[] = {412.0f, 958.0f, 1537.0f, 2210.0f};
    float thump = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = At(i);
        // A thump that drops from 110 Hz towards 40 Hz, summed as a phase because its pitch
        // changes.
        thump += TwoPi * (40.0f + 70.0f * std::exp(-t / 0.08f)) / R;
        float n = body.Process(noise.Next());
        float v = n * Envelope(t, 0.002f, 0.18f) + 0.9f * std::sin(thump) * Envelope(t, 0.002f, 0.12f);
        // These pitches are not multiples of one note, so they ring like struck metal, and they
        // outlast the noise and the thump.
        for (float f : metal) v += 0.12f * std::sin(TwoPi * f * t) * Envelope(t, 0.001f, 0.35f);
        // Debris settling after the hit.
        v += 0.4f * n * (Envelope(t - 0.25f, 0.002f, 0.04f) + 0.6f * Envelope(t - 0.45f, 0.002f, 0.03f));
        s[i] = v;
    }
    return Finish(std::move(s), 0.85f);
}

std::vector<float> Scratch(float seconds, float centreHz, std::uint32_t seed) {
    auto s = Buffer(seconds);
    synth::Noise noise(seed);
    // A second seed derived from the first (21 gives 656), so the roughness does not follow the
    // same sequence as the noise it modulates.
    synth::Noise grit(seed * 31u + 5u);
    synth::BandPass band(centreHz, 1.5f, R);
    synth::LowPass wobble(30.0f, R);
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = At(i);
        // The 30 Hz filter leaves only a small, slow signal, hence the gain of 8. Loudness wanders
        // upwards from a floor of 0.6.
        float rough = 0.6f + 0.4f * std::abs(wobble.Process(grit.Next()) * 8.0f);
        // Full level for the first 40% of the clip, then a straight line to 0: a 0.45 s scratch
        // starts fading at 0.18 s.
        float fade = std::clamp((seconds - t) / (0.6f * seconds), 0.0f, 1.0f);
        s[i] = band.Process(noise.Next()) * rough * std::min(t / 0.01f, 1.0f) * fade;
    }
    return Finish(std::move(s), 0.6f);
}

std::vector<float> Click() {
    auto s = Buffer(0.05f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = At(i);
        // The upper partial decays twice as fast, so the click starts bright and dulls.
        s[i] = std::sin(TwoPi * 1800.0f * t) * std::exp(-t / 0.008f) + 0.3f * std::sin(TwoPi * 3600.0f * t) * std::exp(-t / 0.004f);
    }
    return Finish(std::move(s), 0.6f);
}

std::vector<float> Siren() {
    // One wail up and down in 2 s around 975 Hz: the phase gains whole cycles per period, so it loops.
    auto s = Buffer(2.0f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = At(i);
        // Phase of f(t) = 975 - 325 cos(pi t), integrated.
        float phase = TwoPi * (975.0f * t - 325.0f / std::numbers::pi_v<float> * std::sin(std::numbers::pi_v<float> * t));
        // The third harmonic also gains whole cycles over the 2 s, so it does not disturb the
        // loop.
        s[i] = std::sin(phase) + 0.25f * std::sin(3.0f * phase);
    }
    // Levelled only: the edge fades in Finish would put a dip in the sound at each repeat.
    synth::Normalize(s, 0.6f);
    return s;
}

std::vector<float> Fanfare() {
    // A rising major arpeggio, the last note held.
    auto s = Buffer(1.6f);
    struct Note {
        float hz, start, decay;
    };
    static constexpr Note notes[] = {{523.25f, 0.0f, 0.4f}, {659.25f, 0.15f, 0.4f}, {783.99f, 0.3f, 0.45f}, {1046.5f, 0.45f, 0.7f}};
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = At(i);
        float v = 0.0f;
        for (const Note& n : notes) {
            float local = t - n.start;
            // Notes start 0.15 s apart and ring over one another; one that has not begun adds
            // nothing.
            if (local < 0.0f) continue;
            // Only the last note, with its decay of 0.7, passes this test and gets vibrato.
            float vibrato = n.decay > 0.6f ? 0.004f * std::sin(TwoPi * 5.5f * local) : 0.0f;
            float p = TwoPi * n.hz * local * (1.0f + vibrato);
            v += (std::sin(p) + 0.5f * std::sin(2.0f * p) + 0.25f * std::sin(3.0f * p)) * Envelope(local, 0.01f, n.decay);
        }
        s[i] = v;
    }
    return Finish(std::move(s), 0.7f);
}

std::vector<float> Footstep(float thudHz, float cutoffHz, std::uint32_t seed) {
    auto s = Buffer(0.15f);
    synth::Noise noise(seed);
    synth::LowPass scuff(cutoffHz, R);
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = At(i);
        // Filtered noise for the scuff of the sole over a short low thud; the caller's pitch,
        // cutoff and seed tell the variants apart.
        s[i] = scuff.Process(noise.Next()) * Envelope(t, 0.002f, 0.03f) + 0.6f * std::sin(TwoPi * thudHz * t) * Envelope(t, 0.003f, 0.04f);
    }
    return Finish(std::move(s), 0.6f);
}

std::vector<float> Landing() {
    auto s = Buffer(0.35f);
    synth::Noise noise(17);
    synth::LowPass scuff(600.0f, R);
    float thump = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        float t = At(i);
        // The thud sinks from 70 Hz towards 45 Hz, and the delayed noise burst below adds a
        // second, softer contact at 0.12 s.
        thump += TwoPi * (45.0f + 25.0f * std::exp(-t / 0.05f)) / R;
        float n = scuff.Process(noise.Next());
        s[i] = std::sin(thump) * Envelope(t, 0.003f, 0.08f) + 0.7f * n * Envelope(t, 0.002f, 0.06f) +
               0.3f * n * Envelope(t - 0.12f, 0.002f, 0.03f);
    }
    return Finish(std::move(s), 0.8f);
}

// `samples` is declared before anything is synthesised, so it has to match the length of what
// `make` will return.
AudioClipPtr Lazy(const char* name, int samples, AudioClip::Synthesiser make) {
    return AudioClip::CreateSynthesised(name, samples, R, std::move(make));
}

}  // namespace

// Nothing is synthesised here: each clip is made on its first play, or ahead of it by WarmUp.
ClipLibrary::ClipLibrary() {
    // Durations appear both in the declared length and in the generator, so change them together.
    clips_ = {Lazy("engine", R, Engine),  // one second once looped
              Lazy("bikestart", Count(1.4f), BikeStart),
              Lazy("crash", Count(1.2f), Crash),
              Lazy("scratch1", Count(0.45f), [] { return Scratch(0.45f, 2500.0f, 21); }),
              Lazy("scratch2", Count(0.6f), [] { return Scratch(0.6f, 1800.0f, 42); }),
              Lazy("click", Count(0.05f), Click),
              Lazy("siren", Count(2.0f), Siren),
              Lazy("fanfare", Count(1.6f), Fanfare),
              Lazy("footstep", Count(0.15f), [] { return Footstep(90.0f, 800.0f, 5); }),
              Lazy("footstep2", Count(0.15f), [] { return Footstep(80.0f, 1000.0f, 9); }),
              Lazy("landing", Count(0.35f), Landing)};
}

ClipLibrary::~ClipLibrary() {
    // Destroying a joinable std::thread ends the process, and the worker still reads clips_, so
    // shutdown waits for it to finish.
    if (warmUp_.joinable()) warmUp_.join();
}

void ClipLibrary::WarmUp() {
    const ClipLibrary& library = Instance();
    // Without the lock two callers could both find no thread, and assigning over a running one
    // would end the process.
    std::lock_guard lock(library.warmUpMutex_);
    // Only the destructor joins, so the thread stays joinable even after its work is done and
    // serves as the "already started" mark.
    if (library.warmUp_.joinable()) return;
    library.warmUp_ = std::thread([&library] {
        // data() is called for its side effect of making the samples; the result is dropped.
        for (const AudioClipPtr& clip : library.clips_) clip->data();
    });
}

const ClipLibrary& ClipLibrary::Instance() {
    // Built on the first call, and safely so if several threads arrive together.
    static const ClipLibrary library;
    return library;
}

AudioClipPtr ClipLibrary::Find(std::string_view name) const {
    for (const auto& c : clips_) {
        if (c->name() == name) return c;
    }
    return nullptr;
}

// Unlike Find, which reports an unknown name only by returning null, this also logs it.
AudioClipPtr ClipLibrary::Get(std::string_view name) {
    AudioClipPtr clip = Instance().Find(name);
    if (!clip) Debug::LogWarning(fmt::format("No sound named '{}'", name));
    return clip;
}

}  // namespace engine
