/*
 * Counts starts in PlayerPrefs and uses that count to space out requests for the notification
 * permission.
 */
#include "services/Lumo_NotificationPermission.h"

#include "platform/device/OsBridge.h"
#include "platform/store/PlayerPrefs.h"
#include "services/AppResumeFlags.h"

namespace services {

int Lumo_NotificationPermission::PremissionCount() { return engine::PlayerPrefs::GetInt("PremissionCount", 0); }
void Lumo_NotificationPermission::SetPremissionCount(int count) { engine::PlayerPrefs::SetInt("PremissionCount", count); }

std::optional<int> Lumo_NotificationPermission::AndroidVersion() { return engine::OsBridge::OsLevel(); }

void Lumo_NotificationPermission::RequestNotificationPermission() {
    const auto state = engine::OsBridge::CheckPermission(engine::OsBridge::kPostNotifications);
    if (!state || *state == engine::PermissionState::Granted) return;  // unreadable: nothing is asked
    // Set only when a request is about to be made, and before it, so the flag is already up when
    // the app loses the foreground.
    AppResumeFlags::IsAdWasShowing = true;  // the dialog takes the foreground like an ad
    engine::OsBridge::RequestPermission(engine::OsBridge::kPostNotifications);
}

void Lumo_NotificationPermission::Start() {
    const std::optional<int> level = AndroidVersion();
    if (!level || *level < kFirstLevelWithThePermission) return;
    const int n = PremissionCount();
    // Stored before the decision, so starts that ask nothing count too. n is the old value: 0, 5
    // and 10 go on to ask, which are the 1st, 6th and 11th counted starts.
    SetPremissionCount(n + 1);
    if (n != 0 && n % 5 != 0) return;
    RequestNotificationPermission();
}

}  // namespace services
