#pragma once
// The process's sound device. The game opens the default device (through AudioModule);
// tests open a loopback device that mixes only when asked, so output can be inspected.
// When no device can be opened, one warning is logged and every sound is silent; sources
// still keep their playing state as if heard.
#include <string>
#include <vector>

namespace engine {

class AudioSystem {
public:
    // Opens the system's default output. False (with one warning) when there is none.
    static bool OpenDefault();
    // Opens the named output ("" is the default). False (with one warning) when it cannot.
    static bool OpenDevice(const std::string& name);
    // Opens a device with no backend that mixes on RenderSamples; stereo float output.
    static bool OpenLoopback(int sampleRate = 48000);
    // Stops every voice and closes the device; sources keep their state and go silent.
    static void Close();

    static bool isOpen();
    static bool isLoopback();
    static int sampleRate();  // output samples per second; 0 when closed
    static int activeVoices();

    // Loopback only: mixes `frames` frames and returns them as interleaved left/right floats.
    // Empty when the device is not a loopback device.
    static std::vector<float> RenderSamples(int frames);
};

}  // namespace engine
