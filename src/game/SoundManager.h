#pragma once
// The scene's sound switchboard. So far the effects the bike plays and the music source it
// stops; the switches and the settings toggles grow around them.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class SoundManager : public engine::Component {
public:
    // The current sound manager: set when one is created, the newest wins.
    static inline engine::Ref<SoundManager> Instance;

    engine::Ref<engine::AudioSource> MusicSource;  // Plays the music (the siren)
    engine::Ref<engine::AudioSource> SoundSource;  // Plays one-shot effects
    engine::AudioClipPtr Crash;                    // Crash and police contact
    engine::AudioClipPtr Scratch;                  // First scratch effect
    engine::AudioClipPtr Scratch2;                 // Second scratch effect

    // Persisted "IsSoundOn" (default 1): true only when the stored value is exactly 1.
    static bool IsSoundOn();

    // Plays the clip once over other effects, while sound is on and a source is set.
    virtual void PlaySound(const engine::AudioClipPtr& clip);
    // One of the two scratch effects, equally likely.
    virtual void PlayScratchSound();

    void Awake() override;
};
