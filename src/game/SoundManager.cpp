#include "game/SoundManager.h"

#include "platform/math/Random.h"
#include "platform/store/PlayerPrefs.h"

bool SoundManager::IsSoundOn() { return engine::PlayerPrefs::GetInt("IsSoundOn", 1) == 1; }

void SoundManager::PlaySound(const engine::AudioClipPtr& clip) {
    if (!IsSoundOn() || !SoundSource || !clip) return;
    SoundSource->PlayOneShot(clip);
}

void SoundManager::PlayScratchSound() { PlaySound(engine::Random::Range(0, 2) == 0 ? Scratch : Scratch2); }

void SoundManager::Awake() { Instance = this; }
