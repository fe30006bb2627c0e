#include "riding/MotoSound.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "game/GameManager.h"
#include "game/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "riding/EngineSoundRules.h"
#include "riding/MotoController.h"

namespace TarvelScripts {

void MotoSound::Start() {
    audioSource = GetComponent<engine::AudioSource>();
    if (audioSource) audioSource->SetEnabled(SoundManager::IsSoundOn());
}

void MotoSound::Update() {
    if (!audioSource || !motoController) return;
    EngineSoundInput in;
    const bool soundOff = SoundManager::Instance && !SoundManager::IsSoundOn();
    const bool over = GameManager::Instance && GameManager::Instance->IsGameOver;
    in.silenced = soundOff || over;
    in.throttle = motoController->currentThrottle();
    in.gear = motoController->engineSettings.currentGear;
    in.gearRatio = motoController->engineSettings.gearRatio;
    in.speed = motoController->rb ? glm::length(motoController->rb->velocity()) : 0.0f;
    in.pitch = audioSource->pitch();
    in.volume = audioSource->volume();
    in.prevPitch = prevPitch;
    in.flow = std::clamp(engine::Time::deltaTime() * EngineFlow, 0.0f, 1.0f);
    const EngineSoundOutput out = EngineSoundStep(in, engineRPM);
    audioSource->SetVolume(out.volume);
    if (!in.silenced) audioSource->SetPitch(out.pitch);
    prevPitch = out.prevPitch;
}

}  // namespace TarvelScripts
