#pragma once
// The game's sound effects, made in code, so the game ships no sound files. Each is synthesised
// on its first play (never in a silent run), or ahead of it on a worker thread by WarmUp. Names: "engine" (loop), "bikestart", "crash", "scratch1",
// "scratch2", "click", "siren" (loop), "fanfare", "footstep", "footstep2", "landing".
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

class ClipLibrary {
public:
    static constexpr int kSampleRate = 44100;  // samples per second of every clip

    static const ClipLibrary& Instance();
    // The named clip; null with a warning for a name the library does not have.
    static AudioClipPtr Get(std::string_view name);
    // Starts synthesising every clip on a worker thread, once; for a run with a sound device,
    // so the first plays find their samples ready without holding up the first frames.
    static void WarmUp();

    AudioClipPtr Find(std::string_view name) const;
    const std::vector<AudioClipPtr>& clips() const { return clips_; }

private:
    ClipLibrary();
    ~ClipLibrary();
    std::vector<AudioClipPtr> clips_;
    mutable std::mutex warmUpMutex_;
    mutable std::thread warmUp_;
};

}  // namespace engine
