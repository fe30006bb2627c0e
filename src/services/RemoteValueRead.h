#pragma once
// The typed read of one activated remote key (LumoAnalysisManager::FetchValue). The default's
// kind picks the reading: a switch, a text, a 32-bit number (truncated toward zero) or a list of
// texts; the conversions are the game's reader's (RemoteValueReader), so a value of the wrong
// kind keeps the default with one warning, and a list that is not a JSON array of texts throws
// to the caller, as the holder's pass expects.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Debug.h"
#include "services/RemoteValueReader.h"

namespace services::remote_read {

template <class T>
T FetchValue(std::string_view name, T type) {
    RemoteValueReader& reader = RemoteValueReader::Current();
    const std::optional<nlohmann::json> value = reader.Find(name);
    if (!value) {
        engine::Debug::Log(fmt::format("Remote Config key '{}' not found.", name));
        return type;
    }
    auto found = [name](std::string_view shown) {
        engine::Debug::Log(fmt::format("Remote Config key '{}' found its value'{}'.", name, shown));
    };
    if constexpr (std::is_same_v<T, bool>) {
        const bool b = reader.ReadBool(name, type);
        found(b ? "True" : "False");
        return b;
    } else if constexpr (std::is_same_v<T, std::string>) {
        std::string text = value->is_string() ? value->template get<std::string>() : value->dump();
        found(text);
        return text;
    } else if constexpr (std::is_integral_v<T> || std::is_floating_point_v<T>) {
        const int n = reader.ReadInt(name, static_cast<int>(type));
        found(value->dump());
        return static_cast<T>(n);
    } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
        std::vector<std::string> list = reader.ReadStringList(name, type);
        // The entries may be device identifiers, which are never logged: only their count.
        found(fmt::format("{} entries", list.size()));
        return list;
    } else {
        engine::Debug::Log("Unsupported type requested for Remote Config value.");
        return type;
    }
}

}  // namespace services::remote_read
