/*
 * Feeds the bike's throttle, gear, speed and the source's present pitch and volume into
 * EngineSoundStep each frame and applies the result. The source and prevPitch carry the sound's
 * state between frames.
 */
#include "riding/MotoSound.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "riding/EngineSoundRules.h"
#include "riding/MotoController.h"
#include "riding/RideRecords.h"
#include "riding/RideRun.h"
#include "riding/RideSound.h"

namespace TarvelScripts {

void MotoSound::Start() {
    audioSource = GetComponent<engine::AudioSource>();
    if (audioSource) audioSource->SetEnabled(RideRecords::IsSoundOn());
}

void MotoSound::Update() {
    if (!audioSource || !motoController) return;
    EngineSoundInput in;
    const bool soundOff = RideSound::Get() && !RideRecords::IsSoundOn();
    in.silenced = soundOff || RideRun::CurrentRunOver();
    in.throttle = motoController->currentThrottle();
    in.gear = motoController->engineSettings.currentGear;
    in.gearRatio = motoController->engineSettings.gearRatio;
    in.speed = motoController->rb ? glm::length(motoController->rb->velocity()) : 0.0f;
    in.pitch = audioSource->pitch();
    in.volume = audioSource->volume();
    in.prevPitch = prevPitch;
    // Held to 1 so a long frame cannot overshoot; an EngineFlow of 5 at 0.02 s gives 0.1.
    in.flow = std::clamp(engine::Time::deltaTime() * EngineFlow, 0.0f, 1.0f);
    const EngineSoundOutput out = EngineSoundStep(in, engineRPM);
    audioSource->SetVolume(out.volume);
    // While silenced only the volume changes, so the pitch resumes from where it stood.
    if (!in.silenced) audioSource->SetPitch(out.pitch);
    prevPitch = out.prevPitch;
}

}  // namespace TarvelScripts
