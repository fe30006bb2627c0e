#include "platform/audio/AudioModule.h"

#include <chrono>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"

namespace engine {

namespace {
PreparedAudio Prepare(const AudioSettings& settings) {
    return settings.output == AudioSettings::Output::Loopback ? AudioSystem::PrepareLoopback(settings.loopbackSampleRate)
                                                              : AudioSystem::PrepareDevice(settings.deviceName);
}
}  // namespace

AudioModule::AudioModule(AudioSettings settings) : settings_(std::move(settings)) {
    if (settings_.output == AudioSettings::Output::None) return;
    if (settings_.openInBackground) {
        pending_ = std::async(std::launch::async, [settings = settings_] { return Prepare(settings); });
    } else {
        Adopt(Prepare(settings_));
    }
}

AudioModule::~AudioModule() {
    // A device still being opened is closed as it arrives.
    if (pending_.valid()) pending_.get();
    if (opened_) AudioSystem::Close();
}

void AudioModule::Adopt(PreparedAudio prepared) {
    opened_ = AudioSystem::Adopt(std::move(prepared));
    // Only a device that is heard needs the game's sounds; a silent run never makes them.
    if (opened_ && settings_.output == AudioSettings::Output::Default) ClipLibrary::WarmUp();
}

void AudioModule::WaitForDevice() {
    if (pending_.valid()) Adopt(pending_.get());
}

void AudioModule::EndFrame() {
    if (pending_.valid() && pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        Adopt(pending_.get());
    }
    if (const AudioListener* listener = AudioListener::Current()) listener->SyncWithDevice();
    // Walked in place rather than copied every frame: syncing neither adds nor removes a source.
    const std::vector<AudioSource*>& sources = AudioSource::All();
    for (std::size_t i = 0; i < sources.size(); ++i) sources[i]->SyncWithDevice();
}

}  // namespace engine
