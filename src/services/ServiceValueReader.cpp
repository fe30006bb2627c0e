/*
 * Looks up a key's activated remote value and hands it on as JSON.
 */
#include "services/ServiceValueReader.h"

#include "platform/sdk/RemoteConfigService.h"

namespace services {

std::optional<nlohmann::json> ServiceValueReader::Find(std::string_view key) {
    const auto value = engine::RemoteConfigService::GetValue(key);
    if (!value) return std::nullopt;
    nlohmann::json parsed = nlohmann::json::parse(value->json, nullptr, false);
    // When the JSON does not parse, the plain text is returned as a JSON string.
    return parsed.is_discarded() ? nlohmann::json(value->text) : parsed;
}

}  // namespace services
