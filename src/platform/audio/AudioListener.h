#pragma once
// Where the game is heard from (usually on the main camera). The master volume is process-wide
// and lasts across scenes; the game sets it to 0 while time is stopped for the tutorial.
#include <vector>

#include "platform/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    AudioListener();
    ~AudioListener() override;

    // The enabled listener heard from: the first one created that is active and enabled.
    static AudioListener* Current();

    // Master volume 0..1 applied to every sound.
    static float volume();
    static void SetVolume(float volume);

    // Audio module: moves the device's listener to this transform.
    void SyncWithDevice() const;

private:
    static std::vector<AudioListener*>& Registry();
};

}  // namespace engine
