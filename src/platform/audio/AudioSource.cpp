/*
 * Tracks playback by the game's clock and treats device voices as optional followers of it.
 * Advance() moves the positions on and drops finished sounds; the methods that read or change
 * playback call it first, so their answers are current. Setters push new parameters to live
 * voices, and SyncWithDevice() starts a voice for any playback that lacks one. Every source is
 * listed in a registry from construction to destruction.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Time.h"

namespace engine {

namespace {
constexpr float kMaxPitch = 3.0f;

std::vector<AudioSource*>& Registry() {
    static std::vector<AudioSource*> sources;
    return sources;
}
}  // namespace

AudioSource::AudioSource() { Registry().push_back(this); }

AudioSource::~AudioSource() {
    // Voices stop before the members release their clips: the last release deletes the clip's
    // buffer, which OpenAL refuses while a source still has it attached.
    audio_backend::Stop(main_.voice);
    for (auto& shot : oneShots_) audio_backend::Stop(shot.voice);
    std::erase(Registry(), this);
}

const std::vector<AudioSource*>& AudioSource::All() { return Registry(); }

void AudioSource::PlayClipAtPoint(AudioClipPtr clip, glm::vec3 position, float volume) {
    if (!clip) {
        Debug::LogWarning("PlayClipAtPoint was called with a null AudioClip.");
        return;
    }
    GameObject* object = GameObject::Create("One shot audio");
    object->transform().SetPosition(position);
    auto* source = object->AddComponent<AudioSource>();
    // Cleared before the clip is set, so a later OnEnable cannot start the sound a second time.
    source->playOnAwake = false;
    source->SetSpatial(true);
    source->SetVolume(volume);
    source->SetClip(std::move(clip));
    // LateUpdate destroys the whole temporary object once this source has nothing left to play.
    source->destroyWhenDone_ = true;
    source->Play();
}

void AudioSource::SetClip(AudioClipPtr clip) {
    // Setting the clip already held leaves its playback running.
    if (clip == clip_) return;
    Advance();
    audio_backend::Stop(main_.voice);
    main_ = {};
    playing_ = false;
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // NaN becomes silence, since clamp would pass it on. No Advance() is needed, because gain does
    // not affect how far playback has got.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    PushParams();
}

void AudioSource::SetPitch(float pitch) {
    Advance();  // the time so far ran at the old pitch
    pitch_ = HeldPitch(pitch);
    PushParams();
}

float AudioSource::HeldPitch(float pitch) { return std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.0f, kMaxPitch); }

void AudioSource::SetLoop(bool loop) {
    // Settles the time so far under the old flag, so a clip that has already run out ends instead
    // of being revived by looping.
    Advance();
    loop_ = loop;
    // The playback carries its own copy of the flag; one-shots keep theirs false.
    if (playing_) main_.loop = loop;
    PushParams();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    PushParams();
}

void AudioSource::SetSpatial(bool spatial) {
    spatial_ = spatial;
    PushParams();
}

bool AudioSource::CanPlay(const char* what) {
    if (isActiveAndEnabled()) return true;
    // Warns once per source, however often it is asked to play.
    if (!warnedDisabled_) {
        warnedDisabled_ = true;
        Debug::LogWarning(fmt::format("Can not {} a disabled audio source ('{}')", what, name()));
    }
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("play") || !clip_) return;
    // Brings clock_ up to now. Otherwise the next Advance() would charge the new playback with
    // time that passed before it began.
    Advance();
    audio_backend::Stop(main_.voice);
    main_ = Playback{clip_, 0.0, 1.0f, loop_, {}};
    // The voice may come back empty. playing_ is set regardless, and SyncWithDevice() tries again
    // later.
    main_.voice = audio_backend::Start(*clip_, 0.0f, Params(main_));
    playing_ = true;
}

void AudioSource::Stop() {
    Advance();
    audio_backend::Stop(main_.voice);
    main_ = {};
    playing_ = false;
    for (auto& shot : oneShots_) audio_backend::Stop(shot.voice);
    oneShots_.clear();
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip) {
        Debug::LogWarning("PlayOneShot was called with a null AudioClip.");
        return;
    }
    if (!CanPlay("play a one-shot on")) return;
    Advance();
    Playback shot{std::move(clip), 0.0, std::clamp(volumeScale, 0.0f, 1.0f), false, {}};
    shot.voice = audio_backend::Start(*shot.clip, 0.0f, Params(shot));
    oneShots_.push_back(std::move(shot));
}

bool AudioSource::isPlaying() {
    Advance();
    return playing_ || !oneShots_.empty();
}

float AudioSource::time() {
    Advance();
    return playing_ ? static_cast<float>(main_.position) : 0.0f;
}

int AudioSource::oneShotCount() {
    Advance();
    return static_cast<int>(oneShots_.size());
}

void AudioSource::Advance() {
    double now = Time::unscaledTimeAsDouble();
    // clock_ starts at -1, so the first call only sets the clock and moves nothing.
    double dt = clock_ < 0.0 ? 0.0 : now - clock_;
    clock_ = now;
    if (dt <= 0.0) return;
    // At pitch 2, half a second of real time moves the position by 1 second of clip. At pitch 0
    // the position stands still and the sound counts as playing.
    double step = dt * pitch_;
    // True when the playback ran off the end of its clip.
    auto run = [step](Playback& p) {
        double length = p.clip ? p.clip->length() : 0.0;
        p.position += step;
        // An empty clip ends here even when looping, before fmod could divide by its zero length.
        if (length <= 0.0) return true;
        if (p.loop) {
            // Keeps the overshoot: a 2 s loop at 1.9 s that steps 0.5 s goes on from 0.4 s.
            p.position = std::fmod(p.position, length);
            return false;
        }
        return p.position >= length;
    };
    if (playing_ && run(main_)) {
        audio_backend::Stop(main_.voice);
        main_ = {};
        playing_ = false;
    }
    std::erase_if(oneShots_, [&](Playback& shot) {
        if (!run(shot)) return false;
        // Stopped before the entry is erased, since the entry holds the only handle that can
        // return the voice to the pool.
        audio_backend::Stop(shot.voice);
        return true;
    });
}

audio_backend::VoiceParams AudioSource::Params(const Playback& playback) const {
    audio_backend::VoiceParams p;
    p.gain = mute_ ? 0.0f : volume_ * playback.volumeScale;
    p.pitch = pitch_;
    p.loop = playback.loop;
    p.spatial = spatial_;
    p.position = transform().position();
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    return p;
}

void AudioSource::PushParams() {
    // Only voices the device holds take them: without one (a silent run, a voice that never
    // started) the parameters, the source's world position among them, are not made.
    if (playing_ && audio_backend::Alive(main_.voice)) audio_backend::Update(main_.voice, Params(main_));
    for (const auto& shot : oneShots_) {
        if (audio_backend::Alive(shot.voice)) audio_backend::Update(shot.voice, Params(shot));
    }
}

void AudioSource::SyncWithDevice() {
    Advance();
    if (!audio_backend::Active()) return;
    // A device opened after playback began (or a voice that was unavailable) picks the
    // sound up where the game clock says it is.
    auto ensure = [this](Playback& p) {
        if (audio_backend::Alive(p.voice)) {
            // A spatial voice is refreshed each frame to follow its transform and the public
            // distance fields. Other voices get changes from the setters alone.
            if (spatial_) audio_backend::Update(p.voice, Params(p));
            return;
        }
        // The clip is never null here: Play and PlayOneShot refuse to start without one.
        p.voice = audio_backend::Start(*p.clip, static_cast<float>(p.position), Params(p));
    };
    if (playing_) ensure(main_);
    for (auto& shot : oneShots_) ensure(shot);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::LateUpdate() {
    if (destroyWhenDone_ && !isPlaying()) Destroy(&gameObject());
}

}  // namespace engine
