#pragma once
// Picks the target frame rate once, on the first launch, from how strong the device is and
// what the display can show, and remembers it in "FrameRate" for the game settings.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class AutoFrameRateManager : public engine::Component {
public:
    enum class DeviceTier { LowEnd = 0, MidRange = 1, HighEnd = 2, Ultra = 3 };

    // The first chooser lives for the process; copies from a later visit of the first scene
    // destroy their object.
    static inline engine::Ref<AutoFrameRateManager> instance;

    int manualTargetFrameRate = 0;  // 1 or more replaces the automatic choice (frames/s)

    // From installed memory (MB) and logical processors.
    static DeviceTier GetDeviceTier(int systemMemoryMb, int processorCount);
    static int RecommendedFrameRate(DeviceTier tier);  // frames/s
    static const char* TierName(DeviceTier tier);
    // The rate no faster than the display; a refresh rate of 0 or less is unknown and counts
    // as SystemInfo's assumed rate, so an unknown display never stores 0 frames/s.
    static int CapToRefresh(int rate, int refreshRateHz);

    void Awake() override;
    void Start() override;

private:
    // Only while "FrameRate" is absent: stores the rate and hands it to the engine.
    static void Apply(int rate);
};
