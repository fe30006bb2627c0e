#pragma once
// What the services need of the ad controller, which sits in the ad layer above them: the
// second half of the ad start-up, the fetched remote values, and its review component. The ad
// controller derives from this and registers itself in `instance`.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sdk/RemoteConfigValue.h"

namespace services {

class InappReviewManager;

class AdControllerLink : public engine::Component {
public:
    // The live ad controller, or null.
    static inline engine::Ref<AdControllerLink> instance;

    // The review component on the controller's object, once the start-up added it.
    engine::Ref<InappReviewManager> iapInstance;

    // Runs once, on the main loop, when the analytics back-end start-up has ended.
    virtual void StartAdController() = 0;
    // Every fetched key and value, after each copy pass.
    virtual void OnFirebaseCompleteFetching(const engine::RemoteConfigValues& values) { (void)values; }
};

}  // namespace services
