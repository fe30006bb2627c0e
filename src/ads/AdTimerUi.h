#pragma once
// The HUD label counting down to the next timed ad break ("AD IN: 00:59").
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace engine {
class Text;
}

class AdTimerUi : public engine::Component {
public:
    engine::Ref<engine::Text> timerText;  // The countdown label

    // "AD IN: mm:ss" for the seconds left; negative counts as 0.
    static std::string Label(float secondsLeft);

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Write();
    void StopListening();
    engine::ListenerId listener_ = 0;
};
