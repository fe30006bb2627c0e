#include "game/BikePlaceholder.h"

#include <fmt/format.h>

#include "game/GameManager.h"
#include "game/OnFootController.h"
#include "game/UIManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Shown.h"
#include "platform/physics/Collider.h"
#include "platform/store/PlayerPrefs.h"

namespace {

using engine::SetShown;

// Only the walking character is offered a bike: the ridden bike carries "Player" as well.
bool IsOnFootPlayer(const engine::Collider& other) {
    const engine::GameObject& go = other.gameObject();
    return go.CompareTag("Player") && go.GetComponentInParent<OnFootController>() != nullptr;
}

}  // namespace

std::string BikePlaceholder::UnlockKey(int bikeRefId) { return fmt::format("Bike_{}_Unlocked", bikeRefId); }

void BikePlaceholder::Start() {
    // A stored 0 never locks a bike the scene leaves free.
    if (engine::PlayerPrefs::GetInt(UnlockKey(BikeRefID), 0) == 1) IsBikeUnlocked = true;
    ShowLockMarker();
}

void BikePlaceholder::Unlock(bool store) {
    if (store) engine::PlayerPrefs::SetInt(UnlockKey(BikeRefID), 1);
    IsBikeUnlocked = true;
    ShowLockMarker();
}

engine::GameObject* BikePlaceholder::LockMarkerObject() const {
    if (LockMarker) return LockMarker.get();
    engine::Transform* child = transform().childCount() > 1 ? transform().GetChild(1) : nullptr;
    // The minimap marker copy is a child too; it is never the lock marker.
    if (!child || &child->gameObject() == minimap.get()) return nullptr;
    return &child->gameObject();
}

void BikePlaceholder::ShowLockMarker() {
    if (engine::GameObject* marker = LockMarkerObject()) marker->SetActive(!IsBikeUnlocked);
}

void BikePlaceholder::OnEnable() {
    if (!MinimapMarker) {
        engine::Debug::LogWarning("MinimapMarker is not assigned in BikePlaceholder.");
        return;
    }
    minimap = engine::Instantiate(MinimapMarker, transform().position(), transform().rotation(), &transform());
}

void BikePlaceholder::OnDisable() {
    if (minimap) engine::Destroy(minimap.get());
    minimap = nullptr;
}

void BikePlaceholder::OnTriggerEnter(engine::Collider& other) {
    if (!IsOnFootPlayer(other)) return;
    // One offer at a time: another bike's button may still show from an overlapping trigger.
    if (UIManager* ui = UIManager::Instance.get()) {
        SetShown(ui->GetonBikeBtn, IsBikeUnlocked);
        SetShown(ui->UnlockBikeBtn, !IsBikeUnlocked);
    }
    if (GameManager* game = GameManager::Instance.get()) game->bikePlaceholder = this;
}

void BikePlaceholder::OnTriggerExit(engine::Collider& other) {
    if (!IsOnFootPlayer(other)) return;
    GameManager* game = GameManager::Instance.get();
    // Leaving one of two overlapping triggers keeps the offer of the one still in reach.
    if (game && game->bikePlaceholder && game->bikePlaceholder.get() != this) return;
    if (UIManager* ui = UIManager::Instance.get()) {
        SetShown(ui->GetonBikeBtn, false);
        SetShown(ui->UnlockBikeBtn, false);
    }
    if (game) game->bikePlaceholder = nullptr;
}
