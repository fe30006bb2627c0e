#pragma once
// The audio classes' narrow view of the sound device. Every call is a no-op while no device is
// open, so sources, clips and the listener never need to know whether sound is heard.
// Positions are in the game's axes (x right, y up, z forward).
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class AudioClip;
}

namespace engine::audio_backend {

// One playing sound on the device. A voice from a device that has since been closed is ignored.
struct Voice {
    unsigned source = 0;
    std::uint64_t generation = 0;
    explicit operator bool() const { return source != 0; }
};

struct VoiceParams {
    float gain = 1.0f;          // 0..1, mute and volume folded in
    float pitch = 1.0f;         // playback rate, 0 or more
    bool loop = false;
    bool spatial = false;       // false: heard at full gain wherever it is
    glm::vec3 position{0.0f};   // world position (m), used when spatial
    float minDistance = 1.0f;   // distance (m) within which a spatial sound is not attenuated
    float maxDistance = 500.0f; // distance (m) beyond which it gets no quieter
};

bool Active();
// The voice belongs to the open device (not to one closed since).
bool Alive(const Voice& voice);
// Starts `clip` at `offsetSeconds`; an empty voice when silent or when every voice is busy.
Voice Start(const AudioClip& clip, float offsetSeconds, const VoiceParams& params);
void Update(const Voice& voice, const VoiceParams& params);
void Stop(Voice& voice);
void SetListener(glm::vec3 position, glm::quat rotation);
void SetListenerGain(float gain);
// Frees the device copy of a clip's samples (called as the clip goes away).
void ForgetClip(std::uint64_t clipId);

}  // namespace engine::audio_backend
