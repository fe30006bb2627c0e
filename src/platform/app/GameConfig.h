#pragma once
// The game's configuration file (config/game.json): addresses and identifiers as settings.
// The shipped file holds test values only; real keys come from a user's own file.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class GameConfig {
public:
    // Loads and makes current; on failure returns false with a one-line reason and changes nothing.
    static bool Load(const std::filesystem::path& path, std::string& error);
    // The path used when no --config is given.
    static std::filesystem::path DefaultPath();
    static const nlohmann::json& Current();
    static void SetCurrent(nlohmann::json config);

    // A value by JSON pointer ("/ads/bannerUnit"); the fallback when absent or of another type.
    static std::string GetString(std::string_view pointer, std::string_view fallback = {});
    static double GetNumber(std::string_view pointer, double fallback = 0.0);
    static bool GetBool(std::string_view pointer, bool fallback = false);
};

}  // namespace engine
