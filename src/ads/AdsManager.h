#pragma once
// The game-facing ad placement facade. So far only the persisted tutorial flag.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class AdsManager : public engine::Component {
public:
    // The first facade wins; later copies destroy themselves.
    static inline engine::Ref<AdsManager> instance;

    // Persisted "IsTutorial" (default 1): true only when the stored value is exactly 1.
    static bool IsTutorial();
    static void SetIsTutorial(bool on);

    void Awake() override;
};
