/*
 * Chooses a rate from the manual value or the device tier, caps it to the display and hands it to
 * Apply, which has the last word. When a rate is already stored, the choice is still made and
 * logged but changes nothing in the engine. Awake has to come first, as it settles which copy may
 * choose.
 */
#include "game/AutoFrameRateManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Transform.h"
#include "platform/device/SystemInfo.h"
#include "platform/store/PlayerPrefs.h"

namespace {
constexpr const char* kFrameRateKey = "FrameRate";
constexpr const char* kShadowsKey = "Shadows";
}  // namespace

AutoFrameRateManager::DeviceTier AutoFrameRateManager::GetDeviceTier(int systemMemoryMb, int processorCount) {
    // Tests run from weakest to strongest, so the poorer of the two figures decides: 8192 MB with
    // 4 processors is LowEnd, with 6 MidRange, with 8 Ultra. Exactly 6144 MB with 8 processors is
    // still HighEnd.
    if (systemMemoryMb <= 2048 || processorCount < 5) return DeviceTier::LowEnd;
    if (systemMemoryMb <= 3072 || processorCount < 7) return DeviceTier::MidRange;
    if (systemMemoryMb > 6144) return DeviceTier::Ultra;
    return DeviceTier::HighEnd;
}

int AutoFrameRateManager::RecommendedFrameRate(DeviceTier tier) {
    switch (tier) {
        case DeviceTier::Ultra: return 90;
        case DeviceTier::HighEnd: return 60;
        case DeviceTier::MidRange:
        case DeviceTier::LowEnd: break;
    }
    return 30;
}

const char* AutoFrameRateManager::TierName(DeviceTier tier) {
    switch (tier) {
        case DeviceTier::LowEnd: return "LowEnd";
        case DeviceTier::MidRange: return "MidRange";
        case DeviceTier::HighEnd: return "HighEnd";
        case DeviceTier::Ultra: return "Ultra";
    }
    return "LowEnd";
}

int AutoFrameRateManager::CapToRefresh(int rate, int refreshRateHz) {
    const int refresh = refreshRateHz > 0 ? refreshRateHz : engine::SystemInfo::kAssumedRefreshRate;
    // A 90 frames/s choice becomes 60 on a 60 Hz display, while 30 stays 30 on a faster one.
    return std::min(rate, refresh);
}

void AutoFrameRateManager::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&transform().root()->gameObject());
}

void AutoFrameRateManager::Start() {
    // A copy that gave way in Awake must not choose a rate.
    if (instance.get() != this) return;
    const int refresh = engine::SystemInfo::refreshRate();
    if (manualTargetFrameRate >= 1) {
        Apply(CapToRefresh(manualTargetFrameRate, refresh));
        engine::Debug::Log(fmt::format("[AutoFrameRate] Manual override: {} FPS (clamped to display refresh)",
                                       manualTargetFrameRate));
        return;
    }
    const DeviceTier tier =
        GetDeviceTier(engine::SystemInfo::systemMemorySize(), engine::SystemInfo::processorCount());
    // Shadows are switched on only where no setting is stored, so an earlier choice stands. A
    // manual rate returns above and never gets here.
    if (tier == DeviceTier::Ultra && !engine::PlayerPrefs::HasKey(kShadowsKey)) {
        engine::PlayerPrefs::SetInt(kShadowsKey, 1);
    }
    const int recommended = RecommendedFrameRate(tier);
    const int final = CapToRefresh(recommended, refresh);
    Apply(final);
    engine::Debug::Log(fmt::format("[AutoFrameRate] Device Tier: {}, Recommended: {}, Final: {}, Screen Refresh: {}Hz",
                                   TierName(tier), recommended, final, refresh));
}

void AutoFrameRateManager::Apply(int rate) {
    // A stored rate also wins over the manual one.
    if (engine::PlayerPrefs::HasKey(kFrameRateKey)) return;
    engine::Application::SetVSyncCount(0);
    engine::PlayerPrefs::SetInt(kFrameRateKey, rate);
    engine::Application::SetTargetFrameRate(rate);
}
