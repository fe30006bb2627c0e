#include "riding/RideRecords.h"

#include "platform/store/PlayerPrefs.h"

namespace TarvelScripts::RideRecords {

int Cash() { return engine::PlayerPrefs::GetInt("Cash", 0); }

void SetCash(int cash) { engine::PlayerPrefs::SetInt("Cash", cash); }

float BestStuntTime() { return engine::PlayerPrefs::GetFloat("BestStuntTime", 0.0f); }

void SetBestStuntTime(float seconds) { engine::PlayerPrefs::SetFloat("BestStuntTime", seconds); }

bool IsSoundOn() { return engine::PlayerPrefs::GetInt("IsSoundOn", 1) == 1; }

void SetIsSoundOn(bool on) { engine::PlayerPrefs::SetInt("IsSoundOn", on ? 1 : 0); }

}  // namespace TarvelScripts::RideRecords
