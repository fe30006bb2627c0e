/*
 * Keeps a list of the listeners in order of creation, from which Current() picks. The volume is
 * one value for the process, passed to the backend whenever it is set.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBackend.h"
#include "platform/core/GameObject.h"

namespace engine {

namespace {
float masterVolume = 1.0f;
}  // namespace

std::vector<AudioListener*>& AudioListener::Registry() {
    static std::vector<AudioListener*> listeners;
    return listeners;
}

AudioListener::AudioListener() { Registry().push_back(this); }

AudioListener::~AudioListener() { std::erase(Registry(), this); }

AudioListener* AudioListener::Current() {
    for (AudioListener* l : Registry()) {
        if (l->isActiveAndEnabled()) return l;
    }
    return nullptr;
}

float AudioListener::volume() { return masterVolume; }

void AudioListener::SetVolume(float volume) {
    // NaN needs its own test because clamp would let it through.
    masterVolume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    // The backend remembers the gain without a device and applies it when one opens.
    audio_backend::SetListenerGain(masterVolume);
}

void AudioListener::SyncWithDevice() const {
    audio_backend::SetListener(transform().position(), transform().rotation());
}

}  // namespace engine
