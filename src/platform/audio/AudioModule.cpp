#include "platform/audio/AudioModule.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

namespace engine {

AudioModule::AudioModule(AudioSettings settings) {
    switch (settings.output) {
        case AudioSettings::Output::Default: opened_ = AudioSystem::OpenDevice(settings.deviceName); break;
        case AudioSettings::Output::Loopback: opened_ = AudioSystem::OpenLoopback(settings.loopbackSampleRate); break;
        case AudioSettings::Output::None: break;
    }
    // Only a device that is heard needs the game's sounds; a silent run never makes them.
    if (opened_ && settings.output == AudioSettings::Output::Default) ClipLibrary::WarmUp();
}

AudioModule::~AudioModule() {
    if (opened_) AudioSystem::Close();
}

void AudioModule::EndFrame() {
    if (const AudioListener* listener = AudioListener::Current()) listener->SyncWithDevice();
    // Copy: a source may not go away during the pass, but keep the loop independent of the list.
    std::vector<AudioSource*> sources = AudioSource::All();
    for (AudioSource* s : sources) s->SyncWithDevice();
}

}  // namespace engine
