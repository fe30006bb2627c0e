#pragma once
// The engine's voice: pitch and volume follow throttle, gear, gear position and speed, and
// it falls silent while sound is off or the run is over.
#include "riding/EngineSoundSwitch.h"
#include "platform/core/Ref.h"
#include "platform/math/AnimationCurve.h"

namespace TarvelScripts {

class MotoController;

class MotoSound : public EngineSoundSwitch {
public:
    // -- Run-time state --
    engine::Ref<engine::AudioSource> audioSource;  // First audio source on the object, taken at start
    // -- Settings: tuning and wiring the scene sets --
    engine::Ref<MotoController> motoController;    // The bike whose engine is heard
    engine::AnimationCurve engineRPM;              // Pitch added by gear position
    // -- Run-time state --
    float prevPitch = 0.0f;                        // Pitch after the last throttle frame
    // -- Settings: tuning and wiring the scene sets --
    float EngineFlow = 1.0f;                       // Easing rate of pitch and volume (per second)

    engine::AudioSource* EngineSource() const override { return audioSource.get(); }
    void Start() override;
    void Update() override;
};

}  // namespace TarvelScripts
