/*
 * Computes the next pitch and volume from the current ones and returns them for the caller to
 * apply. Under throttle the pitch eases from prevPitch, not from the current pitch, and only that
 * branch changes prevPitch, so it passes through coasting and silenced frames untouched.
 */
#include "riding/EngineSoundRules.h"

#include "platform/audio/AudioSource.h"

namespace TarvelScripts {

EngineSoundOutput EngineSoundStep(const EngineSoundInput& in, const engine::AnimationCurve& engineRPM) {
    const auto holdPitch = engine::AudioSource::HeldPitch;
    EngineSoundOutput out{in.pitch, in.volume, in.prevPitch};
    if (in.silenced) {
        out.volume = 0.0f;
        return out;
    }
    const float f = in.flow;
    if (in.throttle > 0.0f) {
        const float target = engineRPM.Evaluate(0.1f * static_cast<float>(in.gear) + in.gearRatio) + 1.0f +
                             0.05f * in.speed;
        const float held = holdPitch(target);
        out.pitch = holdPitch(in.prevPitch + (held - in.prevPitch) * f);
        out.volume = in.volume + (1.0f - in.volume) * f;
        out.prevPitch = out.pitch;
    } else {
        // Off the throttle the target depends on the gear alone: gear 3 eases towards 0.2 * 3 + 1
        // = 1.6.
        out.pitch = holdPitch(in.pitch + (0.2f * static_cast<float>(in.gear) + 1.0f - in.pitch) * f);
        out.volume = in.volume + (0.5f - in.volume) * f;
    }
    return out;
}

}  // namespace TarvelScripts
