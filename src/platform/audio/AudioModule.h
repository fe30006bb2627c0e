#pragma once
// Opens the sound device for the engine and keeps it in step with the scene each frame:
// sources follow their transforms, the listener follows the current AudioListener.
#include <future>
#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/core/EngineModule.h"

namespace engine {

struct AudioSettings {
    enum class Output { Default, Loopback, None };
    Output output = Output::Default;  // Default: the system's device, silent when there is none
    std::string deviceName;           // output device for Default; empty: the system's choice
    int loopbackSampleRate = 48000;   // output samples per second of the loopback device
    // Open the device on a worker thread and take it over at the end of the first frame that
    // finds it ready, so loading the sound library and starting its mixer hold up no frame.
    // Sources playing meanwhile are heard from where they have got to.
    bool openInBackground = false;
};

class AudioModule : public EngineModule {
public:
    explicit AudioModule(AudioSettings settings = {});
    ~AudioModule() override;  // closes the device it opened

    void EndFrame() override;
    // Waits for a device being opened in the background and takes it over now.
    void WaitForDevice();

private:
    void Adopt(PreparedAudio prepared);
    AudioSettings settings_;
    std::future<PreparedAudio> pending_;
    bool opened_ = false;
};

}  // namespace engine
