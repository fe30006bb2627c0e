#pragma once
// Typed reads of remote-configuration keys, each with the default to keep when the key is
// absent. The remote-configuration service installs a reader that knows fetched values; until
// then every read returns its default.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace services {

class RemoteValueReader {
public:
    virtual ~RemoteValueReader() = default;
    virtual bool ReadBool(std::string_view key, bool fallback) { return (void)key, fallback; }
    virtual int ReadInt(std::string_view key, int fallback) { return (void)key, fallback; }
    // Throws std::runtime_error when the key holds something other than a JSON list of texts.
    virtual std::vector<std::string> ReadStringList(std::string_view key, std::vector<std::string> fallback) {
        return (void)key, fallback;
    }

    static RemoteValueReader& Current();
    static void Install(std::shared_ptr<RemoteValueReader> reader);  // null restores the defaults-only reader
};

}  // namespace services
