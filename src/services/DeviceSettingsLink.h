#pragma once
// What the remote configuration needs of the device-settings component (ad layer) on the
// analytics manager's object: its two settings records as JSON, and the field a fetched
// "Device_Settings" value is written to.
#include <optional>
#include <string>

#include "platform/core/Component.h"

namespace services {

class DeviceSettingsLink : public engine::Component {
public:
    // True once the settings object exists (after the device gating applied its settings).
    virtual bool HasAdsSettings() const = 0;
    // The records serialised as JSON text (empty when serialising failed).
    virtual std::string DeviceSettingsJson() const = 0;
    virtual std::string LowEndDevicesJson() const = 0;
    // Written when "Device_Settings" arrives.
    std::string deviceSettingsJson;
};

}  // namespace services
