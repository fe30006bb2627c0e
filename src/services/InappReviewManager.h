#pragma once
// The review component on the ad controller's object: runs the store's in-app review flow.
// Nothing depends on how the flow ends; errors are only logged.
#include "platform/core/Component.h"

namespace services {

class InappReviewManager : public engine::Component {
public:
    // The review routine; the caller runs it on this component (so it outlives the popup).
    engine::Routine requireRate();
    void showRateMenu();
};

}  // namespace services
