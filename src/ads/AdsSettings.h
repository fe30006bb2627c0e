#pragma once
// The settings template of the device gating: the built-in policy and the model list.
#include "ads/DeviceSettingsRecords.h"

struct AdsSettings {
    DeviceSettings deviceSettings;
    LowEndDevicesRoot lowEndDevices;

    // The game's own template: every format on for ordinary devices; a phone with 1 GB of memory
    // or less (or old Android with 2 GB or less) is low-end and limited, and keeps only the
    // banner and rewarded ads with a 30 s gap.
    static AdsSettings GameDefault();
};
