#pragma once
// The folder that holds the player's files (settings, logs, event logs).
#include <filesystem>
#include <string_view>

namespace engine {

class DataFolder {
public:
    static constexpr std::string_view kGameFolder = "bikegame";

    // The folder from --data-dir; set by the app before anything opens a file. Empty clears it.
    static void SetOverride(const std::filesystem::path& folder);
    // --data-dir, else $XDG_DATA_HOME/bikegame, else $HOME/.local/share/bikegame; created if
    // missing (a failure is left to whoever opens a file there, so it is reported once).
    static std::filesystem::path Path();
    // Whether the game may not write `path` (a read-only file, folder or disk), as opposed to
    // a path that is missing, locked or faulty.
    static bool IsReadOnly(const std::filesystem::path& path);
    // The choice itself, without the environment or the disk. A relative or empty XDG_DATA_HOME
    // is ignored, as the XDG rules say; with no home either, the working folder is used.
    static std::filesystem::path Resolve(const std::filesystem::path& overrideFolder, const char* xdgDataHome,
                                         const char* home);
};

}  // namespace engine
