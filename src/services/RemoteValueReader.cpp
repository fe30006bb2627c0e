/*
 * Converts fetched JSON values to the types the game asks for and holds the one reader in use.
 * Each typed read goes through the virtual Find, so a source supplies only raw values. An absent
 * key returns the fallback in all three reads; a value of the wrong kind does so for switches and
 * numbers, while a list throws.
 */
#include "services/RemoteValueReader.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/Debug.h"
#include "services/ServiceValueReader.h"

namespace services {

namespace {
// The service's reader is created on first use, whether that comes from Current or Install.
std::shared_ptr<RemoteValueReader>& Slot() {
    static std::shared_ptr<RemoteValueReader> reader = std::make_shared<ServiceValueReader>();
    return reader;
}

// A fetched value of the wrong kind keeps the current one, with one line saying so.
void Unfit(std::string_view key, std::string_view kind) {
    engine::Debug::LogWarning(fmt::format("Remote Config key '{}' is not {}; keeping its value.", key, kind));
}

// An empty array passes, so a fetched empty list replaces the fallback.
bool IsListOfTexts(const nlohmann::json& value) {
    if (!value.is_array()) return false;
    for (const nlohmann::json& item : value) {
        if (!item.is_string()) return false;
    }
    return true;
}
}  // namespace

bool RemoteValueReader::ReadBool(std::string_view key, bool fallback) {
    const std::optional<nlohmann::json> value = Find(key);
    if (!value) return fallback;
    if (!value->is_boolean()) {
        Unfit(key, "a switch");
        return fallback;
    }
    return value->get<bool>();
}

int RemoteValueReader::ReadInt(std::string_view key, int fallback) {
    const std::optional<nlohmann::json> value = Find(key);
    if (!value) return fallback;
    if (!value->is_number()) {
        Unfit(key, "a number");
        return fallback;
    }
    // The fraction goes before the range check: 2.9 gives 2, -2.9 gives -2, and 2147483647.5 still
    // fits.
    const double number = std::trunc(value->get<double>());
    // Converting a number outside int would be undefined.
    if (!(number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())) {
        Unfit(key, "a 32-bit number");
        return fallback;
    }
    return static_cast<int>(number);
}

std::vector<std::string> RemoteValueReader::ReadStringList(std::string_view key, std::vector<std::string> fallback) {
    const std::optional<nlohmann::json> value = Find(key);
    if (!value) return fallback;
    // Parsing with exceptions off yields a discarded value for bad JSON; that is no array, so it
    // ends in the throw below.
    const nlohmann::json list =
        value->is_string() ? nlohmann::json::parse(value->get<std::string>(), nullptr, false) : *value;
    if (!IsListOfTexts(list)) throw std::runtime_error(std::string(key) + " is not a JSON list of texts");
    return list.get<std::vector<std::string>>();
}

// The reference holds only until Install replaces the reader, so fetch it anew instead of storing
// it.
RemoteValueReader& RemoteValueReader::Current() { return *Slot(); }

void RemoteValueReader::Install(std::shared_ptr<RemoteValueReader> reader) {
    Slot() = reader ? std::move(reader) : std::make_shared<ServiceValueReader>();
}

}  // namespace services
