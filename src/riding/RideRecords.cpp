/*
 * Passes the player's records straight to and from the settings store under fixed keys; unset
 * numbers read as 0 and sound defaults to on.
 */
#include "riding/RideRecords.h"

#include "platform/store/PlayerPrefs.h"
#include "platform/store/WatchedIntSetting.h"

namespace TarvelScripts::RideRecords {

int Cash() { return engine::PlayerPrefs::GetInt("Cash", 0); }

void SetCash(int cash) { engine::PlayerPrefs::SetInt("Cash", cash); }

float BestStuntTime() { return engine::PlayerPrefs::GetFloat("BestStuntTime", 0.0f); }

// Overwrites without comparing, so the caller must check that the time is a best.
void SetBestStuntTime(float seconds) { engine::PlayerPrefs::SetFloat("BestStuntTime", seconds); }

// Read by every bike's engine voice every frame.
bool IsSoundOn() {
    thread_local engine::WatchedIntSetting sound("IsSoundOn", 1);
    return sound.Get() == 1;
}

void SetIsSoundOn(bool on) { engine::PlayerPrefs::SetInt("IsSoundOn", on ? 1 : 0); }

}  // namespace TarvelScripts::RideRecords
