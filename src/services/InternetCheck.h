#pragma once
// Watches network reachability once per frame; offline, it shows the native alert and checks
// again when the alert is closed (a new alert at once while still offline).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/AlertDialog.h"

namespace services {

class InternetCheck : public engine::Component {
public:
    static constexpr const char* kTitle = "No Internet Connection";
    static constexpr const char* kMessage = "Check Your Internet Connection And Try Again.";

    engine::Ref<engine::AlertDialog> alert;  // the alert last shown

    void Internet();
    void CheckConnection();
    void ShowNativeAlert();
    void OnAlertCompleteHandler(int button);
    // Bound to a retry button of the scene.
    void Retry_Btn_Clicked();

    void Start() override;
};

}  // namespace services
