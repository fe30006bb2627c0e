/*
 * Runs one police chase at a time, from a reported violation to its end. StartChase hangs the AI
 * target under the bike, moves the reused car to a spawn point, wakes its body and sets the timer;
 * Update then counts the timer down and feeds the distance to the HUD until StopChase freezes the
 * car. Target, isChasing, isChaseCooldown and chaseTimer carry the state between these calls.
 * SetTarget has to come before PlaceCarAtSpawn, which measures from Target. A survived chase also
 * hides the car and starts the cooldown that blocks the next StartChase.
 */
#include "game/PoliceHandler.h"

#include <cmath>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "game/GameManager.h"
#include "game/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/Shown.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/sdk/MinimapIcon.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

engine::MinimapIcon* IconOf(engine::GameObject* car) { return car ? car->GetComponent<engine::MinimapIcon>() : nullptr; }

engine::Rigidbody* BodyOf(engine::GameObject* car) { return car ? car->GetComponent<engine::Rigidbody>() : nullptr; }

}  // namespace

// Points at exactly minDistance are left out. With distances 10, 20 and 40 and a minDistance of
// 15, the 10 is too near, 20 is taken and 40 fails to beat it, so index 1 returns.
int PoliceHandler::ChooseSpawnPoint(const std::vector<glm::vec3>& points, glm::vec3 target, float minDistance) {
    if (points.empty()) return -1;
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        const float d = glm::distance(points[static_cast<std::size_t>(i)], target);
        if (d > minDistance && d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    // No point was far enough, yet the chase still needs a place, so the first in the list serves
    // however near it is.
    return best < 0 ? 0 : best;
}

float PoliceHandler::DistanceFill(float distance, float maxDistance) {
    // Written as a negation so that a NaN maximum takes this exit too, along with zero and
    // negatives, before the division.
    if (!(maxDistance > 0.0f)) return 1.0f;
    const float d = distance / maxDistance;
    if (std::isnan(d)) return 0.0f;
    return std::clamp(d, 0.0f, 1.0f);
}

void PoliceHandler::StartChase(engine::GameObject& target, std::string_view violation) {
    // A violation reported during a chase or a cooldown is dropped, not queued.
    if (isChasing || isChaseCooldown) return;
    // A failed run stays over: the thrown bike's speed or tumble is no violation.
    if (const GameManager* game = GameManager::Instance.get(); game && game->IsGameOver) return;
    if (ViolationText) {
        ViolationText->text = "Traffic Violation: " + std::string(violation);
        if (engine::Transform* parent = ViolationText->gameObject().transform().parent()) {
            parent->gameObject().SetActive(true);
        }
    }
    SetTarget(target);
    engine::SetShown(PoliceUI, true);
    PlaceCarAtSpawn();
    if (engine::GameObject* car = PoliceCar.get()) {
        car->SetActive(true);
        if (auto* icon = IconOf(car)) icon->ShowIcon();
        if (auto* body = BodyOf(car)) body->SetIsKinematic(false);
    } else {
        engine::Debug::LogWarning("[PoliceHandler] no PoliceCar to send");
    }
    // A zero or negative setting would leave a chase that never ends by time.
    chaseTimer = static_cast<float>(SurviveTime > 0 ? SurviveTime : 60);
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayMusic(sound->PoliceSiren);
    isChasing = true;
    engine::Debug::Log(fmt::format("[PoliceHandler] Chase started: {}", violation));
}

void PoliceHandler::SetTarget(engine::GameObject& target) {
    Target = &target.transform();
    if (engine::GameObject* aim = PoliceAiTarget.get()) {
        aim->transform().SetParent(&target.transform(), false);
        // The local pose is cleared after the parenting, so it is relative to the new parent and
        // lands the aim on the bike's origin.
        aim->transform().SetLocalPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        aim->SetActive(true);
    }
}

void PoliceHandler::PlaceCarAtSpawn() {
    engine::GameObject* car = PoliceCar.get();
    if (!car || !Target) return;
    std::vector<glm::vec3> positions;
    std::vector<engine::Transform*> points;
    for (const auto& point : PoliceSpawnPoints) {
        if (!point) continue;  // a removed point is skipped, not dereferenced
        // Both vectors grow together, so the chosen index fits points even when removed entries
        // make it differ from PoliceSpawnPoints.
        points.push_back(point.get());
        positions.push_back(point->position());
    }
    const int chosen = ChooseSpawnPoint(positions, Target->position(), minSpawnDistance);
    if (chosen < 0) return;  // no spawn points: the car starts where it last stood
    const engine::Transform& at = *points[static_cast<std::size_t>(chosen)];
    car->transform().SetPositionAndRotation(at.position(), at.rotation());
    if (auto* body = BodyOf(car)) {
        // The car is reused: the last chase's motion must not carry over to the new place.
        body->SetPosition(at.position());
        body->SetRotation(at.rotation());
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
}

void PoliceHandler::Update() {
    if (!isChasing || !Target) return;
    // With 0.01 s left and a 0.016 s frame the timer falls to -0.006; the fill is held at 0 and
    // the chase ends as survived. The outer test keeps that from happening twice.
    if (chaseTimer > 0.0f) {
        chaseTimer -= engine::Time::deltaTime();
        if (SurviveTimer) SurviveTimer->SetFillAmount(std::max(0.0f, chaseTimer) / static_cast<float>(std::max(1, SurviveTime)));
        if (chaseTimer <= 0.0f) StopChase(true);
    }
    if (!Target) return;
    const engine::GameObject* car = PoliceCar.get();
    if (!car) return;
    const float d = DistanceFill(glm::distance(car->transform().position(), Target->position()), maxChaseDistance);
    if (DistanceBar) DistanceBar->SetFillAmount(d);
    if (carSlider) carSlider->SetValue(d);
}

void PoliceHandler::StopChase(bool playerSurvived) {
    isChasing = false;
    engine::SetShown(PoliceUI, false);
    engine::GameObject* car = PoliceCar.get();
    // Kinematic here and released again in StartChase, because the same car body serves each
    // chase.
    if (auto* body = BodyOf(car)) body->SetIsKinematic(true);
    if (SoundManager* sound = SoundManager::Instance.get()) {
        if (sound->MusicSource) sound->MusicSource->Stop();
    }
    if (!playerSurvived) return;  // caught: the car stays frozen where it touched the bike
    if (auto* icon = IconOf(car)) icon->HideIcon();
    if (car) car->SetActive(false);
    ReleaseAiTarget();
    StartCoroutine(ChaseCooldown(kCooldownSeconds));
    engine::Debug::Log("Player survived! Reward cash here.");
}

void PoliceHandler::ReleaseAiTarget() {
    engine::GameObject* aim = PoliceAiTarget.get();
    if (!aim) return;
    aim->transform().SetParent(nullptr, true);
}

engine::Routine PoliceHandler::ChaseCooldown(float seconds) {
    isChaseCooldown = true;
    // Scaled time: while the time scale is 0 the cooldown does not run down.
    co_await engine::WaitForSeconds(seconds);
    isChaseCooldown = false;
}
