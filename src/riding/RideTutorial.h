#pragma once
// What the bike did that a tutorial lesson may wait for. The tutorial implements it and decides
// whether the event moves it on a step; there is none outside the tutorial scene.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace TarvelScripts {

class RideTutorial : public engine::Component {
public:
    // The scene's first live tutorial; cleared when it is destroyed.
    static inline engine::Ref<RideTutorial> Current;

    // A wheelie step was counted; `stuntSeconds` is the wheelie's counted time so far (s).
    virtual void WheelieCounted(float stuntSeconds) = 0;
    // The stunt readouts were updated at `pitch` (degrees, negative nose up); `steepPitch` is the
    // nose-up pitch the wheelie lesson waits for (degrees).
    virtual void StuntPitch(float pitch, float steepPitch) = 0;
    // A stunt ended safely and was paid.
    virtual void StuntEndedSafely() = 0;
    // A stunt pose was chosen.
    virtual void StuntPoseChosen() = 0;

    static RideTutorial* Get() { return Current.get(); }
};

}  // namespace TarvelScripts
