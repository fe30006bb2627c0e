/*
 * Keeps one process-wide JSON document and answers lookups by JSON pointer. Load() replaces it
 * only after reading, parsing and the object check have all succeeded, so a failed load leaves the
 * previous configuration in force. The typed getters go through At() and return the fallback when
 * a value is absent or has another type.
 */
#include "platform/app/GameConfig.h"

#include <fmt/format.h>

#include "platform/core/InputFile.h"
#include "platform/core/QuotedText.h"

namespace engine {

namespace {
nlohmann::json& Storage() {
    // Starts as an empty object, so lookups before any load give their fallbacks.
    static nlohmann::json config = nlohmann::json::object();
    return config;
}

const nlohmann::json* At(std::string_view pointer) {
    try {
        // A malformed pointer, such as "a/b" without its leading slash, throws here and ends as
        // null.
        nlohmann::json::json_pointer p{std::string(pointer)};
        const nlohmann::json& root = Storage();
        return root.contains(p) ? &root.at(p) : nullptr;
    } catch (const nlohmann::json::exception&) {
        return nullptr;
    }
}
}  // namespace

std::filesystem::path GameConfig::DefaultPath() {
    std::filesystem::path local = "config/game.json";
    if (std::filesystem::exists(local)) return local;
#ifdef BIKE_SOURCE_DIR
    return std::filesystem::path(BIKE_SOURCE_DIR) / "config" / "game.json";
#else
    // Returned even if absent, so that Load() can name it in its error.
    return local;
#endif
}

bool GameConfig::Load(const std::filesystem::path& path, std::string& error) {
    const std::string name = Quoted(path.string());
    std::string text;
    if (!ReadInputFile(path, text, error)) {
        // The helper's reason is read from error before the fuller message replaces it.
        error = fmt::format("cannot read config file {}: {}", name, error);
        return false;
    }
    nlohmann::json parsed;
    if (!ParseJsonInput(text, parsed, error)) {
        error = fmt::format("config file {} {}", name, error);
        return false;
    }
    if (!parsed.is_object()) {
        error = fmt::format("config file {} must hold a JSON object", name);
        return false;
    }
    Storage() = std::move(parsed);
    return true;
}

const nlohmann::json& GameConfig::Current() { return Storage(); }
void GameConfig::SetCurrent(nlohmann::json config) { Storage() = std::move(config); }

std::string GameConfig::GetString(std::string_view pointer, std::string_view fallback) {
    const nlohmann::json* v = At(pointer);
    return v && v->is_string() ? v->get<std::string>() : std::string(fallback);
}

double GameConfig::GetNumber(std::string_view pointer, double fallback) {
    const nlohmann::json* v = At(pointer);
    // Integers count as numbers, so 3 gives 3.0, while the string "3" gives the fallback.
    return v && v->is_number() ? v->get<double>() : fallback;
}

bool GameConfig::GetBool(std::string_view pointer, bool fallback) {
    const nlohmann::json* v = At(pointer);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

}  // namespace engine
