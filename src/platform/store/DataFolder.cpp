/*
 * Picks the data folder from the override, then the environment, then the working folder, and
 * creates it on each Path call. The override is shared under a mutex; Resolve works only on its
 * arguments.
 */
#include "platform/store/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <system_error>

namespace engine {
namespace {

std::mutex overrideMutex;
std::filesystem::path overrideFolder;

bool IsUsable(const char* value) { return value && *value && std::filesystem::path(value).is_absolute(); }

}  // namespace

bool DataFolder::IsReadOnly(const std::filesystem::path& path) {
    // AT_EACCESS tests the effective user, as a real open would; a missing path gives ENOENT and
    // so returns false.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return false;
    return errno == EACCES || errno == EROFS || errno == EPERM;
}

void DataFolder::SetOverride(const std::filesystem::path& folder) {
    std::lock_guard lock(overrideMutex);
    overrideFolder = folder;
}

std::filesystem::path DataFolder::Resolve(const std::filesystem::path& overrideDir, const char* xdgDataHome,
                                          const char* home) {
    if (!overrideDir.empty()) return overrideDir;
    // With "data" here and "/home/u" as home, the relative value is skipped and the result is
    // /home/u/.local/share/bikegame.
    if (IsUsable(xdgDataHome)) return std::filesystem::path(xdgDataHome) / kGameFolder;
    if (IsUsable(home)) return std::filesystem::path(home) / ".local" / "share" / kGameFolder;
    return std::filesystem::path(".") / kGameFolder;
}

std::filesystem::path DataFolder::Path() {
    std::filesystem::path chosen;
    {
        // Held just for the copy, so no disk work happens under the lock.
        std::lock_guard lock(overrideMutex);
        chosen = overrideFolder;
    }
    chosen = Resolve(chosen, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    std::error_code ec;
    std::filesystem::create_directories(chosen, ec);
    return chosen;
}

}  // namespace engine
