#pragma once
// One frame of the engine sound: pitch and volume ease towards targets set by throttle,
// gear, gear position and speed.
#include "platform/math/AnimationCurve.h"

namespace TarvelScripts {

struct EngineSoundInput {
    bool silenced = false;   // sound switched off or the run is over
    float throttle = 0.0f;   // the bike's current throttle
    int gear = 0;            // current gear, 0 during a shift cut
    float gearRatio = 0.0f;  // position within the gear, 0..1
    float speed = 0.0f;      // body speed (m/s)
    float pitch = 1.0f;      // source pitch now
    float volume = 0.0f;     // source volume now
    float prevPitch = 0.0f;  // pitch after the last throttle frame
    float flow = 0.0f;       // easing factor of this frame, 0..1
};

struct EngineSoundOutput {
    float pitch = 1.0f;
    float volume = 0.0f;
    float prevPitch = 0.0f;
};

// Pitch stays in the audio source's range, so easing starts from the value it holds.
EngineSoundOutput EngineSoundStep(const EngineSoundInput& in, const engine::AnimationCurve& engineRPM);

}  // namespace TarvelScripts
