#pragma once
// The process's sound device. The game opens the default device (through AudioModule);
// tests open a loopback device that mixes only when asked, so output can be inspected.
// When no device can be opened, one warning is logged and every sound is silent; sources
// still keep their playing state as if heard.
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A device opened by Prepare* and not yet the game's: the slow half of opening one (loading
// OpenAL, starting its mixer), which may run on any thread. Dropping it closes the device.
struct PreparedAudioDevice;
struct PreparedAudioDeviceCloser {
    void operator()(PreparedAudioDevice* prepared) const;
};
using PreparedAudio = std::unique_ptr<PreparedAudioDevice, PreparedAudioDeviceCloser>;

class AudioSystem {
public:
    // Opens the system's default output. False (with one warning) when there is none.
    static bool OpenDefault();
    // Opens the named output ("" is the default). False (with one warning) when it cannot.
    static bool OpenDevice(const std::string& name);
    // Opens a device with no backend that mixes on RenderSamples; stereo float output.
    static bool OpenLoopback(int sampleRate = 48000);
    // The two halves of OpenDevice and OpenLoopback: Prepare* from any thread (never null; it
    // may hold the reason it failed), then Adopt on the main thread, which makes the prepared
    // device the game's. Adopt is false (with one warning) when the preparation failed.
    static PreparedAudio PrepareDevice(const std::string& name);
    static PreparedAudio PrepareLoopback(int sampleRate = 48000);
    static bool Adopt(PreparedAudio prepared);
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
