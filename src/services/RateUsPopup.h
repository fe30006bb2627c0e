#pragma once
// Asks for a one-to-five-star rating every `Rate_us_popup` seconds of scaled play (the first
// time after 60 s at the latest) until the player gives four or five stars, which marks the game
// rated for good and starts the store's review flow. The scene's own controls close the prompt
// and the thank-you panel; the timer stands still while either is up.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace services {

class RateUsPopup : public engine::Component {
public:
    static constexpr float kFirstPromptSeconds = 60.0f;

    engine::Ref<engine::GameObject> rateUsBG;       // the dimming background
    engine::Ref<engine::GameObject> rateUsPanel;    // the star buttons
    engine::Ref<engine::GameObject> thankYouPanel;  // after a low rating
    std::vector<engine::Ref<engine::GameObject>> stars;  // lit-star images, 0 = one star
    float timerCount = 0.0f;  // scaled seconds since the last prompt or thank-you

    // Persisted; 0 is false, any other value true.
    static bool IsRated();
    static void SetIsRated();
    static bool IsFirstTimeRateUsDisplayed();
    static void SetIsFirstTimeRateUsDisplayed();

    void ShowRateUI();
    // Bound to the star buttons (0-based). Ignored while an answer is on its way.
    void StarClick(int i);

    void Awake() override;
    void Update() override;

private:
    engine::Routine Answer(int i);
    static bool Active(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
    static void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
        if (object) object->SetActive(active);
    }
    bool answering_ = false;
};

}  // namespace services
