#pragma once
// Typed reads of remote-configuration keys, each with the default to keep when the key is
// absent. The reader in use finds the activated values of the remote-configuration service
// (ServiceValueReader); until a fetch was activated every read returns its default. Tests may
// install a reader of their own. The conversions from a fetched value are the game's and the
// same for every source; a value of the wrong kind keeps the current one with one warning.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace services {

class RemoteValueReader {
public:
    virtual ~RemoteValueReader() = default;
    // The fetched value of `key`, absent when the key was not fetched.
    virtual std::optional<nlohmann::json> Find(std::string_view key) { return (void)key, std::nullopt; }

    // A JSON boolean; anything else keeps the fallback.
    bool ReadBool(std::string_view key, bool fallback);
    // A number, its fraction cut off; anything else, or a number outside int, keeps the fallback.
    int ReadInt(std::string_view key, int fallback);
    // A text holding a JSON list of texts (or such a list itself).
    // Throws std::runtime_error when the key holds anything else.
    std::vector<std::string> ReadStringList(std::string_view key, std::vector<std::string> fallback);

    static RemoteValueReader& Current();
    static void Install(std::shared_ptr<RemoteValueReader> reader);  // null restores the service's reader
};

}  // namespace services
