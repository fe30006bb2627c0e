#pragma once
// The ride's part of the scene's HUD: stunt readouts and panels, the cash and speed readouts and
// the get-off button. The scene's HUD implements it; without one the bike shows nothing.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace TarvelScripts {

class RideHud : public engine::Component {
public:
    // The newest HUD; never cleared.
    static inline engine::Ref<RideHud> Current;

    struct StuntReadouts {
        engine::Ref<engine::Text> score;  // Cash score of the running wheelie
        engine::Ref<engine::Text> timer;  // Time of the running stunt
        engine::Ref<engine::Text> angle;  // Stunt angle
    };

    // The texts the stunt handler writes every step.
    virtual StuntReadouts StuntTexts() const = 0;
    // The stunt score readouts.
    virtual void ShowScores(bool show) = 0;
    // The score readouts and the stunt angle and timer panel together.
    virtual void ShowStuntHud(bool show) = 0;
    virtual void ShowCashText(const std::string& text) = 0;
    virtual void ShowSpeedText(const std::string& text) = 0;
    // The bike could be left now (or not); the HUD decides whether its get-off button shows.
    virtual void OfferGetOff(bool canGetOff) = 0;

    static RideHud* Get() { return Current.get(); }
};

}  // namespace TarvelScripts
