#pragma once
// The launch screen: stays `timer` seconds, then loads the router.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

class Splash : public engine::Component {
public:
    float timer = 5.0f;  // Time the splash stays (scaled s)

    void Start() override;

private:
    engine::Routine LoadRouter();
};
