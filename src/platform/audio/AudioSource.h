#pragma once
// Plays clips from a game object. Playback runs on real (unscaled) time at the source's pitch,
// whether or not a sound device is open, so isPlaying means the same headless and heard.
// A muted source goes on playing silently; a disabled one stops and refuses to play.
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    // Sources that exist, for the audio module's per-frame pass.
    static const std::vector<AudioSource*>& All();

    // Plays `clip` once at `position` from a temporary object that goes away when it ends.
    static void PlayClipAtPoint(AudioClipPtr clip, glm::vec3 position, float volume = 1.0f);

    const AudioClipPtr& clip() const { return clip_; }
    // A new clip stops what the source was playing with Play.
    void SetClip(AudioClipPtr clip);

    float volume() const { return volume_; }
    void SetVolume(float volume);   // clamped to 0..1
    // Playback rate: 2 plays an octave up and twice as fast. Held in 0..3 (no reverse play);
    // the value read back is the one held.
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    // The pitch a source holds when set to `pitch`.
    static float HeldPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    // Plays the clip whenever the component becomes enabled and active.
    bool playOnAwake = true;
    // false: heard at full volume wherever it is (music, interface);
    // true: heard from its transform, quieter with distance from the listener.
    bool spatial() const { return spatial_; }
    void SetSpatial(bool spatial);
    float minDistance = 1.0f;    // within this distance (m) a spatial sound is at full volume
    float maxDistance = 500.0f;  // beyond this distance (m) it gets no quieter

    // Starts the clip from its beginning (a playing clip restarts).
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Plays `clip` once over whatever this source is already playing.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);

    // The clip from Play, or any one-shot, is still playing (muted counts as playing).
    bool isPlaying();
    // Seconds into the clip from Play (at pitch 1 clip time); 0 when stopped.
    float time();
    int oneShotCount();

    // Audio module: advance playback and follow the transform.
    void SyncWithDevice();

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Playback {
        AudioClipPtr clip;
        double position = 0.0;    // seconds into the clip
        float volumeScale = 1.0f;
        bool loop = false;
        audio_backend::Voice voice;
    };

    void Advance();
    audio_backend::VoiceParams Params(const Playback& playback) const;
    void PushParams();
    bool CanPlay(const char* what);

    AudioClipPtr clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool spatial_ = false;
    bool playing_ = false;
    bool destroyWhenDone_ = false;
    bool warnedDisabled_ = false;
    Playback main_;
    std::vector<Playback> oneShots_;
    double clock_ = -1.0;   // unscaled time playback was last advanced to
};

}  // namespace engine
