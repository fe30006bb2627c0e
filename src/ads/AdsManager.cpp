#include "ads/AdsManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/store/PlayerPrefs.h"

bool AdsManager::IsTutorial() { return engine::PlayerPrefs::GetInt("IsTutorial", 1) == 1; }

void AdsManager::SetIsTutorial(bool on) { engine::PlayerPrefs::SetInt("IsTutorial", on ? 1 : 0); }

void AdsManager::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
}
