/*
 * Gates effects and music behind two persisted switches and plays them through one source each.
 * PlaySound and PlayMusic read the stored switch on each call, so a change counts at once and no
 * copy can go stale. Awake publishes the manager to the game and to the riding code, BindToggles
 * routes the settings toggles into setSound and setMusic, and Start copies the stored switches
 * into the toggles and the mute.
 */
#include "game/SoundManager.h"

#include <vector>

#include "riding/EngineSoundSwitch.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Random.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Toggle.h"
#include "riding/RideRecords.h"

namespace {

bool StoredSwitch(const char* key) { return engine::PlayerPrefs::GetInt(key, 1) == 1; }

void StoreSwitch(const char* key, bool on) { engine::PlayerPrefs::SetInt(key, on ? 1 : 0); }

// Engine sounds on active objects only; a parked, hidden bike keeps its source as it is.
std::vector<EngineSoundSwitch*> ActiveEngineSounds() {
    std::vector<EngineSoundSwitch*> found;
    for (engine::Scene* scene : engine::Engine::Instance().loadedScenes()) {
        for (engine::GameObject* root : scene->GetRootGameObjects()) root->GetComponentsInChildren(found, false);
    }
    return found;
}

template <class Handler>
void Bind(const engine::Ref<engine::Toggle>& toggle, SoundManager& manager, Handler handler) {
    if (!toggle) return;
    // The listener holds a Ref, not a bare pointer, so a toggle that outlives the manager does
    // nothing when it changes.
    engine::Ref<SoundManager> target(manager);
    toggle->onValueChanged.AddWiredListener([target, handler](bool on) {
        if (target) (target.get()->*handler)(on);
    });
}

}  // namespace

bool SoundManager::IsSoundOn() { return TarvelScripts::RideRecords::IsSoundOn(); }
void SoundManager::SetIsSoundOn(bool on) { TarvelScripts::RideRecords::SetIsSoundOn(on); }
bool SoundManager::IsMusicOn() { return StoredSwitch("IsMusicOn"); }
void SoundManager::SetIsMusicOn(bool on) { StoreSwitch("IsMusicOn", on); }

void SoundManager::UseLibraryClips() {
    BikeStart = engine::ClipLibrary::Get("bikestart");
    Crash = engine::ClipLibrary::Get("crash");
    Scratch = engine::ClipLibrary::Get("scratch1");
    Scratch2 = engine::ClipLibrary::Get("scratch2");
    Button = engine::ClipLibrary::Get("click");
    PoliceSiren = engine::ClipLibrary::Get("siren");
    Congrats = engine::ClipLibrary::Get("fanfare");
}

void SoundManager::BindToggles() {
    Bind(SoundToggle, *this, &SoundManager::setSound);
    Bind(MusicToggle, *this, &SoundManager::setMusic);
}

void SoundManager::PlaySound(const engine::AudioClipPtr& clip) {
    if (!IsSoundOn() || !SoundSource || !clip) return;
    SoundSource->PlayOneShot(clip);
}

void SoundManager::PlayScratchSound() { PlaySound(engine::Random::Range(0, 2) == 0 ? Scratch : Scratch2); }

void SoundManager::PlayButtonSound() { PlaySound(Button); }

void SoundManager::PlayMusic(const engine::AudioClipPtr& clip) {
    if (!IsMusicOn() || !MusicSource || !clip) return;
    MusicSource->SetClip(clip);
    MusicSource->Play();
}

void SoundManager::setSound(bool on) {
    SetIsSoundOn(on);
    // The switch is stored first and PlaySound reads it, so turning sound on clicks and turning it
    // off is silent.
    PlaySound(Button);
    for (EngineSoundSwitch* engineSound : ActiveEngineSounds()) {
        if (engine::AudioSource* source = engineSound->EngineSource()) source->SetEnabled(on);
    }
}

void SoundManager::setMusic(bool on) {
    SetIsMusicOn(on);
    // This click depends on the sound switch, not the music one.
    PlaySound(Button);
    // Muting leaves a playing clip running, so it is heard again on unmute; PlayMusic calls
    // refused while music was off are not made up.
    if (MusicSource) MusicSource->SetMute(!on);
}

void SoundManager::Awake() {
    Instance = this;
    // Set together with Instance so that both views name the same manager, the newest one.
    RideSound::Current = this;
}

void SoundManager::PlayCrash() { PlaySound(Crash); }

void SoundManager::PlayScratch() { PlayScratchSound(); }

void SoundManager::StopMusic() {
    if (MusicSource) MusicSource->Stop();
}

void SoundManager::Start() {
    // A toggle whose state changes here runs its bound handler, which stores the same value again.
    if (SoundToggle) SoundToggle->SetIsOn(IsSoundOn());
    if (MusicToggle) MusicToggle->SetIsOn(IsMusicOn());
    // A toggle authored in the stored state fires no handler; the music mute must still follow it.
    if (MusicSource) MusicSource->SetMute(!IsMusicOn());
}
