#pragma once
// The game's sound effects, made in code the first time the library is used (a few ms), so the
// game ships no sound files. Names: "engine" (loop), "bikestart", "crash", "scratch1",
// "scratch2", "click", "siren" (loop), "fanfare", "footstep", "footstep2", "landing".
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

class ClipLibrary {
public:
    static constexpr int kSampleRate = 44100;  // samples per second of every clip

    static const ClipLibrary& Instance();
    // The named clip; null with a warning for a name the library does not have.
    static AudioClipPtr Get(std::string_view name);

    AudioClipPtr Find(std::string_view name) const;
    const std::vector<AudioClipPtr>& clips() const { return clips_; }

private:
    ClipLibrary();
    std::vector<AudioClipPtr> clips_;
};

}  // namespace engine
