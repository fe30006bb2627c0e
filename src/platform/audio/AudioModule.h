#pragma once
// Opens the sound device for the engine and keeps it in step with the scene each frame:
// sources follow their transforms, the listener follows the current AudioListener.
#include <string>

#include "platform/core/EngineModule.h"

namespace engine {

struct AudioSettings {
    enum class Output { Default, Loopback, None };
    Output output = Output::Default;  // Default: the system's device, silent when there is none
    std::string deviceName;           // output device for Default; empty: the system's choice
    int loopbackSampleRate = 48000;   // output samples per second of the loopback device
};

class AudioModule : public EngineModule {
public:
    explicit AudioModule(AudioSettings settings = {});
    ~AudioModule() override;  // closes the device it opened

    void EndFrame() override;

private:
    bool opened_ = false;
};

}  // namespace engine
