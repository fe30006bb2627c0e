#pragma once
// The player's records the bike itself keeps in the settings store: cash ("Cash"), the best
// stunt time ("BestStuntTime") and the sound switch the engine voice follows ("IsSoundOn").
// The game's managers read and write the same values through these.
namespace TarvelScripts::RideRecords {

int Cash();
void SetCash(int cash);
float BestStuntTime();  // (s)
void SetBestStuntTime(float seconds);
// True only when the stored value is exactly 1 (default 1).
bool IsSoundOn();
void SetIsSoundOn(bool on);

}  // namespace TarvelScripts::RideRecords
