#pragma once
// Asks for the notification permission at start on OS level 33 and above: on the first counted
// start and every fifth after it, and only while the permission is missing.
#include <optional>

#include "platform/core/Component.h"

namespace services {

class Lumo_NotificationPermission : public engine::Component {
public:
    static constexpr int kFirstLevelWithThePermission = 33;

    // Persisted "PremissionCount": starts counted on level 33 and above.
    static int PremissionCount();
    static void SetPremissionCount(int count);

    // The OS API level; nothing when the bridge cannot read it.
    static std::optional<int> AndroidVersion();
    void RequestNotificationPermission();

    void Start() override;
};

}  // namespace services
