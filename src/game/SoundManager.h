#pragma once
// The scene's sound switchboard: the persisted sound and music switches, a source for
// one-shot effects and one for music, the effect clips and the settings panel's toggles.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "riding/RideSound.h"

namespace engine {
class Toggle;
}

class SoundManager : public TarvelScripts::RideSound {
public:
    // The current sound manager: set when one is created, the newest wins.
    static inline engine::Ref<SoundManager> Instance;

    engine::Ref<engine::Toggle> SoundToggle;       // Effects switch of the settings panel, optional
    engine::Ref<engine::Toggle> MusicToggle;       // Music switch of the settings panel, optional
    engine::Ref<engine::AudioSource> MusicSource;  // Plays the music (the siren); muted while music is off
    engine::Ref<engine::AudioSource> SoundSource;  // Plays one-shot effects
    engine::AudioClipPtr BikeStart;                // Getting on a bike
    engine::AudioClipPtr Crash;                    // Crash and police contact
    engine::AudioClipPtr Scratch;                  // First scratch effect
    engine::AudioClipPtr Scratch2;                 // Second scratch effect
    engine::AudioClipPtr Button;                   // Button click
    engine::AudioClipPtr PoliceSiren;              // The chase siren
    engine::AudioClipPtr Congrats;                 // The congratulation message

    // Persisted "IsSoundOn" and "IsMusicOn" (default 1): true only when the stored value is
    // exactly 1; setting stores 1 or 0 at once.
    static bool IsSoundOn();
    static void SetIsSoundOn(bool on);
    static bool IsMusicOn();
    static void SetIsMusicOn(bool on);

    // Fills every clip field from the game's clip library.
    void UseLibraryClips();
    // Binds the toggles' changes to setSound and setMusic, as a settings panel is wired.
    void BindToggles();

    // Plays the clip once over other effects, while sound is on and a source is set.
    virtual void PlaySound(const engine::AudioClipPtr& clip);
    // One of the two scratch effects, equally likely.
    virtual void PlayScratchSound();
    void PlayButtonSound();
    // Starts the clip from its beginning on the music source while music is on.
    void PlayMusic(const engine::AudioClipPtr& clip);
    // Toggle handlers: store the switch, click, then apply it to the engine sounds of the
    // active bikes (sound) or the music source's mute (music).
    void setSound(bool on);
    void setMusic(bool on);

    // The bike's view of the sounds.
    void PlayCrash() override;
    void PlayScratch() override;
    void StopMusic() override;

    void Awake() override;
    void Start() override;
};
