/*
 * Polls reachability by rescheduling itself while online and, when offline, hands over to an alert
 * whose closing triggers the next check.
 */
#include "services/InternetCheck.h"

#include <memory>

#include "platform/core/Debug.h"
#include "platform/device/SystemInfo.h"

namespace services {

void InternetCheck::Start() { Invoke("Internet", 0.0f, [this] { Internet(); }); }

void InternetCheck::Internet() { CheckConnection(); }

void InternetCheck::CheckConnection() {
    switch (static_cast<int>(engine::SystemInfo::internetReachability())) {
        case 0:
            engine::Debug::Log("No internet connection");
            ShowNativeAlert();
            break;
        case 1:
        case 2:
            // Scheduled rather than called directly: a direct call would recurse without end while
            // the network is up.
            Invoke("Internet", 0.0f, [this] { Internet(); });
            break;
        default:
            break;
    }
}

void InternetCheck::ShowNativeAlert() {
    alert = engine::AlertDialog::Show(kTitle, kMessage, {"OK"});
    if (!alert) return;
    // Each alert's handler leaves its own alert: with two watches running, closing the older
    // alert must not unhook the newer one.
    auto id = std::make_shared<engine::ListenerId>(0);
    engine::Ref<engine::AlertDialog> shown = alert;
    *id = alert->onComplete.AddListener([this, shown, id](int button) {
        // Unhooks before checking again, since that check may replace `alert`. The id is shared
        // because AddListener returns it only after the lambda has captured it.
        if (shown) shown->onComplete.RemoveListener(*id);
        OnAlertCompleteHandler(button);
    });
}

void InternetCheck::OnAlertCompleteHandler(int) { CheckConnection(); }

void InternetCheck::Retry_Btn_Clicked() { CheckConnection(); }

}  // namespace services
