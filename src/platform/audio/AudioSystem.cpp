/*
 * Owns the one open OpenAL device and implements both its opening and closing and the voice calls
 * used by the audio classes. Opening has two steps: a Prepare call builds a device and context
 * without changing the globals here, then Adopt() makes them current and installs them. Start()
 * uploads a clip's buffer once per device and plays it on a pooled source, which Stop() returns.
 * Each open and close raises a generation number, so handles from an earlier device no longer
 * match.
 */
#include "platform/audio/AudioSystem.h"


#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/detail/OpenAlLibrary.h"
#include "platform/core/Debug.h"

namespace engine {

namespace {

// More than the game ever plays at once; OpenAL Soft allows 255 mono sources by default.
constexpr int kMaxVoices = 128;

struct Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int sampleRate = 0;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    bool floatBuffers = false;
    std::vector<ALuint> sources;      // every source made, busy or free
    std::vector<ALuint> freeSources;
    // OpenAL buffers by clip id, filled on first play and shared by all voices of that clip.
    std::unordered_map<std::uint64_t, ALuint> buffers;
};

Device* device = nullptr;
// Set with the first device; every call below runs only while `device` is set.
const openal::Api* api = nullptr;
// Stamped into every voice by Start() and raised by both Adopt() and Close().
std::uint64_t generation = 0;
// Kept outside Device so that the gain outlives a device and can be set before one opens.
float listenerGain = 1.0f;

// OpenAL's axes are right-handed with -z forward; ours have +z forward.
ALfloat Flip(float z) { return -z; }

bool Valid(const audio_backend::Voice& voice) {
    // The source number alone is not enough, because a later device may hand out the same number
    // again.
    return device && voice.source != 0 && voice.generation == generation;
}

void ApplyParams(ALuint source, const audio_backend::VoiceParams& p) {
    api->alSourcef(source, AL_GAIN, std::clamp(p.gain, 0.0f, 1.0f));
    api->alSourcef(source, AL_PITCH, std::max(p.pitch, 0.0f));
    api->alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    if (p.spatial) {
        api->alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
        api->alSource3f(source, AL_POSITION, p.position.x, p.position.y, Flip(p.position.z));
        api->alSourcef(source, AL_REFERENCE_DISTANCE, std::max(p.minDistance, 0.01f));
        // A maxDistance below minDistance is raised to it: 2 with a minimum of 10 gives 10.
        api->alSourcef(source, AL_MAX_DISTANCE, std::max(p.maxDistance, p.minDistance));
        // With the inverse clamped model set in Adopt(), a sound with minDistance 1 heard from 4 m
        // has gain 1 / (1 + (4 - 1)) = 0.25.
        api->alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
        // Placed on the listener itself with no rolloff. These are written out in full because a
        // pooled source keeps the settings of its last, perhaps spatial, sound.
        api->alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        api->alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        api->alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    }
}

ALuint BufferFor(const AudioClip& clip) {
    auto it = device->buffers.find(clip.id());
    if (it != device->buffers.end()) return it->second;
    // Clears any earlier error, so the checks below report only the calls made here.
    api->alGetError();
    ALuint buffer = 0;
    api->alGenBuffers(1, &buffer);
    if (api->alGetError() != AL_NO_ERROR) return 0;
    // A synthesised clip that has not been used yet makes its samples here, on the thread that
    // starts the sound.
    auto data = clip.data();
    if (device->floatBuffers) {
        api->alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, data.data(), static_cast<ALsizei>(data.size_bytes()),
                     clip.frequency());
    } else {
        std::vector<std::int16_t> pcm(data.size());
        for (std::size_t i = 0; i < data.size(); ++i) {
            // Clamping first keeps the product within 16 bits: 1.0 and 2.0 both give 32767, and
            // 0.5 gives 16383 after truncation.
            pcm[i] = static_cast<std::int16_t>(std::clamp(data[i], -1.0f, 1.0f) * 32767.0f);
        }
        api->alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                     clip.frequency());
    }
    if (api->alGetError() != AL_NO_ERROR) {
        // A failed upload is not cached, so the next Start() of the clip tries again.
        api->alDeleteBuffers(1, &buffer);
        return 0;
    }
    device->buffers.emplace(clip.id(), buffer);
    return buffer;
}

// Reuses a returned source before making a new one. The result is 0 at the voice limit or when
// OpenAL refuses, and Start() then gives an empty voice.
ALuint AcquireSource() {
    if (!device->freeSources.empty()) {
        ALuint s = device->freeSources.back();
        device->freeSources.pop_back();
        return s;
    }
    if (device->sources.size() >= static_cast<std::size_t>(kMaxVoices)) return 0;
    api->alGetError();
    ALuint s = 0;
    api->alGenSources(1, &s);
    if (api->alGetError() != AL_NO_ERROR) return 0;
    // Listed for Close() to delete. It enters freeSources only when its voice is stopped.
    device->sources.push_back(s);
    return s;
}

void WarnSilent(const std::string& why) {
    Debug::LogWarning(fmt::format("Audio: {}; the game runs without sound", why));
}

}  // namespace

// Owns its device and context until Adopt() takes them. A null context means preparation failed,
// with the reason in failure.
struct PreparedAudioDevice {
    const openal::Api* api = nullptr;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int sampleRate = 0;
    std::string failure;  // why there is no device
};

void PreparedAudioDeviceCloser::operator()(PreparedAudioDevice* prepared) const {
    // The context goes before the device it was made on. After a successful Adopt() both pointers
    // are null and only the record is freed.
    if (prepared->context) prepared->api->alcDestroyContext(prepared->context);
    if (prepared->device) prepared->api->alcCloseDevice(prepared->device);
    delete prepared;
}

namespace {

// A fresh preparation with OpenAL loaded, or one that says why it is not available.
PreparedAudio Prepared() {
    PreparedAudio p(new PreparedAudioDevice());
    std::string error;
    p->api = openal::Load(error);
    if (!p->api) p->failure = "OpenAL is not available (" + error + ")";
    return p;
}

// Creates the context on `device`, or closes it and says why not.
void CreateContext(PreparedAudioDevice& p, ALCdevice* alDevice, const ALCint* attributes, const char* failure) {
    p.device = alDevice;
    p.context = p.api->alcCreateContext(alDevice, attributes);
    if (!p.context) {
        p.api->alcCloseDevice(alDevice);
        // Cleared so that the closer does not close the device a second time.
        p.device = nullptr;
        p.failure = failure;
    }
}

}  // namespace

PreparedAudio AudioSystem::PrepareDevice(const std::string& name) {
    PreparedAudio p = Prepared();
    if (!p->api) return p;
    // A null name asks OpenAL for the default device.
    ALCdevice* alDevice = p->api->alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (!alDevice) {
        p->failure = "no sound device could be opened";
        return p;
    }
    CreateContext(*p, alDevice, nullptr, "the sound device could not be started");
    return p;
}

PreparedAudio AudioSystem::PrepareLoopback(int sampleRate) {
    PreparedAudio p = Prepared();
    if (!p->api) return p;
    p->loopback = true;
    p->sampleRate = std::clamp(sampleRate, 8000, 192000);
    // Loopback is an extension, so its entry point is looked up at run time. Without it, open is
    // null and the failure below is reported.
    auto open = p->api->alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_TRUE
                    ? reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
                          p->api->alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"))
                    : nullptr;
    ALCdevice* alDevice = open ? open(nullptr) : nullptr;
    if (!alDevice) {
        p->failure = "no loopback sound device is available";
        return p;
    }
    // Stereo floats are fixed here because RenderSamples() sizes its output for two floats per
    // frame. The list of pairs ends with 0.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,     ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,            p->sampleRate,
                                 ALC_HRTF_SOFT,            ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,
                                 0};
    CreateContext(*p, alDevice, attributes, "the loopback sound device could not be started");
    return p;
}

bool AudioSystem::Adopt(PreparedAudio prepared) {
    // The old device closes first, even if the new one then proves unusable, so a false result
    // leaves no device open.
    Close();
    if (!prepared || !prepared->context) {
        WarnSilent(prepared ? prepared->failure : "no sound device was prepared");
        return false;
    }
    const openal::Api* al = prepared->api;
    // The AL calls below act on the current context, so this must come before them. On failure,
    // prepared still owns both handles and its closer frees them.
    if (al->alcMakeContextCurrent(prepared->context) != ALC_TRUE) {
        WarnSilent(prepared->loopback ? "the loopback sound device could not be started"
                                      : "the sound device could not be started");
        return false;
    }
    api = al;
    device = new Device();
    device->device = prepared->device;
    device->context = prepared->context;
    device->loopback = prepared->loopback;
    device->sampleRate = prepared->sampleRate;
    // Ownership has passed to the global device; left set, these would be destroyed when prepared
    // goes out of scope.
    prepared->device = nullptr;
    prepared->context = nullptr;
    if (!device->loopback) {
        ALCint frequency = 0;
        // A real device chooses its own rate, so it is asked; a loopback device keeps the rate
        // requested.
        api->alcGetIntegerv(device->device, ALC_FREQUENCY, 1, &frequency);
        device->sampleRate = frequency;
    } else {
        device->render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(api->alcGetProcAddress(device->device, "alcRenderSamplesSOFT"));
    }
    device->floatBuffers = api->alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    api->alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // Applies the volume that was set while no device was open.
    api->alListenerf(AL_GAIN, listenerGain);
    ++generation;
    return true;
}

bool AudioSystem::OpenDefault() { return OpenDevice(""); }

bool AudioSystem::OpenDevice(const std::string& name) { return Adopt(PrepareDevice(name)); }

bool AudioSystem::OpenLoopback(int sampleRate) { return Adopt(PrepareLoopback(sampleRate)); }

void AudioSystem::Close() {
    if (!device) return;
    // The stops and deletions below act on the current context, so this one is made current first.
    api->alcMakeContextCurrent(device->context);
    // Busy voices belong to audio sources that will see the new generation and forget them.
    std::vector<ALuint>& sources = device->sources;
    for (ALuint s : sources) {
        api->alSourceStop(s);
        // Detached because OpenAL will not delete a buffer that a source still uses. Sources
        // therefore go before buffers.
        api->alSourcei(s, AL_BUFFER, 0);
    }
    if (!sources.empty()) api->alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
    for (auto& [id, buffer] : device->buffers) api->alDeleteBuffers(1, &buffer);
    // A context must not be current when it is destroyed.
    api->alcMakeContextCurrent(nullptr);
    api->alcDestroyContext(device->context);
    api->alcCloseDevice(device->device);
    delete device;
    device = nullptr;
    ++generation;
}

bool AudioSystem::isOpen() { return device != nullptr; }
bool AudioSystem::isLoopback() { return device && device->loopback; }
int AudioSystem::sampleRate() { return device ? device->sampleRate : 0; }
int AudioSystem::activeVoices() {
    // Counts voices not yet returned by Stop(): 10 sources made and 7 free gives 3. A sound that
    // has run out still counts until its owner stops it.
    return device ? static_cast<int>(device->sources.size() - device->freeSources.size()) : 0;
}

std::vector<float> AudioSystem::RenderSamples(int frames) {
    if (!device || !device->loopback || !device->render || frames <= 0) return {};
    // Left and right samples alternate, so 480 frames need 960 floats.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    device->render(device->device, out.data(), frames);
    return out;
}

namespace audio_backend {

bool Active() { return device != nullptr; }
bool Alive(const Voice& voice) { return Valid(voice); }

Voice Start(const AudioClip& clip, float offsetSeconds, const VoiceParams& params) {
    if (!device || clip.samples() == 0) return {};
    // The buffer comes first, so a failed upload takes no source out of the pool.
    ALuint buffer = BufferFor(clip);
    if (buffer == 0) return {};
    ALuint source = AcquireSource();
    if (source == 0) return {};
    api->alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    ApplyParams(source, params);
    // Set after the buffer, whose length the offset is measured against, and before playing, so
    // the sound begins there.
    api->alSourcef(source, AL_SEC_OFFSET, std::clamp(offsetSeconds, 0.0f, clip.length()));
    api->alSourcePlay(source);
    return Voice{source, generation};
}

void Update(const Voice& voice, const VoiceParams& params) {
    if (Valid(voice)) ApplyParams(voice.source, params);
}

void Stop(Voice& voice) {
    if (Valid(voice)) {
        api->alSourceStop(voice.source);
        // Lets go of the clip's buffer so that ForgetClip() can delete it later.
        api->alSourcei(voice.source, AL_BUFFER, 0);
        device->freeSources.push_back(voice.source);
    }
    // Emptied even when stale. A second Stop() on the handle then does nothing, instead of putting
    // one source on the free list twice for two sounds to share.
    voice = {};
}

void SetListener(glm::vec3 position, glm::quat rotation) {
    if (!device) return;
    glm::vec3 at = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    api->alListener3f(AL_POSITION, position.x, position.y, Flip(position.z));
    // Both vectors are flipped like positions. With no rotation, forward (0, 0, 1) becomes (0, 0,
    // -1) and up stays (0, 1, 0).
    const ALfloat orientation[] = {at.x, at.y, Flip(at.z), up.x, up.y, Flip(up.z)};
    api->alListenerfv(AL_ORIENTATION, orientation);
}

void SetListenerGain(float gain) {
    listenerGain = std::clamp(gain, 0.0f, 1.0f);
    if (device) api->alListenerf(AL_GAIN, listenerGain);
}

void ForgetClip(std::uint64_t clipId) {
    if (!device) return;
    auto it = device->buffers.find(clipId);
    // A clip never played on this device has no buffer to free.
    if (it == device->buffers.end()) return;
    api->alDeleteBuffers(1, &it->second);
    device->buffers.erase(it);
}

}  // namespace audio_backend

}  // namespace engine
