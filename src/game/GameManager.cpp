#include "game/GameManager.h"

#include <fmt/format.h>

#include "game/PoliceHandler.h"
#include "platform/core/Debug.h"
#include "platform/store/PlayerPrefs.h"

int GameManager::Cash() { return engine::PlayerPrefs::GetInt("Cash", 0); }

void GameManager::SetCash(int cash) { engine::PlayerPrefs::SetInt("Cash", cash); }

float GameManager::BestStuntTime() { return engine::PlayerPrefs::GetFloat("BestStuntTime", 0.0f); }

void GameManager::SetBestStuntTime(float seconds) { engine::PlayerPrefs::SetFloat("BestStuntTime", seconds); }

void GameManager::Failed(FailScenario scenario) {
    if (IsGameOver) return;
    IsGameOver = true;
    engine::Debug::Log(fmt::format("[GameManager] Run failed: {}", FailScenarioName(scenario)));
}

void GameManager::Awake() { Instance = this; }

void GameManager::Start() {
    if (OpenWorldMode) PoliceHandler = GetComponent<::PoliceHandler>();
}
