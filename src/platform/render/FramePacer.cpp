#include "platform/render/FramePacer.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kMinimisedFps = 20.0;  // enough for game time and audio to go on
}

double MinimumFrameSeconds(const FramePacing& p) {
    double refresh = p.refreshRate > 0.0f ? p.refreshRate : 60.0;
    double seconds = 0.0;
    if (p.vSyncCount > 0) {
        // A swap interval of 1 waits for one refresh; counts above 1 wait out the rest here.
        if (!p.vsyncApplied || p.vSyncCount > 1) seconds = p.vSyncCount / refresh;
    } else if (p.targetFrameRate > 0) {
        seconds = 1.0 / p.targetFrameRate;
    }
    if (p.minimised) seconds = std::max(seconds, 1.0 / kMinimisedFps);
    return seconds;
}

}  // namespace engine
