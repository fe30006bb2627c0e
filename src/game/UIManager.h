#pragma once
// The scene's HUD. So far the readouts and panels the bike writes.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

class UIManager : public engine::Component {
public:
    // The current HUD: set when one is created, the newest wins.
    static inline engine::Ref<UIManager> Instance;

    engine::Ref<engine::GameObject> GetoffBikeBtn;  // Get-off button, shown at a standstill
    engine::Ref<engine::Text> SpeedText;            // Speed readout (km/h)
    engine::Ref<engine::Text> CurrentScoreText;     // Cash score of the running wheelie
    engine::Ref<engine::Text> AngleText;            // Stunt angle readout
    engine::Ref<engine::Text> StuntTimerText;       // Time of the running stunt
    engine::Ref<engine::Text> CashText;             // The player's cash
    engine::Ref<engine::GameObject> ScoresPanel;    // Stunt score readouts
    engine::Ref<engine::GameObject> StuntPanel;     // Stunt angle and timer readouts

    void Awake() override;
};
