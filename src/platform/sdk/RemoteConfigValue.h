#pragma once
// One fetched remote-configuration value: its text, readable as a number or a switch. Reads
// that do not fit throw std::invalid_argument, so callers keep their default.
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct RemoteConfigValue {
    std::string text;  // a string value as it is, any other value as JSON text
    std::string json;  // the value as the source wrote it (JSON text)

    const std::string& StringValue() const { return text; }
    // The whole text must be a finite number ("12", "-3.5", "1e3"); anything else throws.
    double DoubleValue() const;
    // "true"/"1"/"yes"/"on" (any case) are true, "false"/"0"/"no"/"off" false; anything else throws.
    bool BooleanValue() const;

    bool operator==(const RemoteConfigValue&) const = default;
};

// Every key with its value, in the order the server listed them.
using RemoteConfigValues = std::vector<std::pair<std::string, RemoteConfigValue>>;

}  // namespace engine
