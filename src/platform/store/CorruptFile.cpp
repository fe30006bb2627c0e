/*
 * Renames a file and its two companions to a free, time-stamped name in the same folder. The main
 * file goes first, so a failure there leaves all of them in place, while a later failure is
 * reported with the main file already moved.
 */
#include "platform/store/CorruptFile.h"

#include <fmt/format.h>

#include <ctime>
#include <system_error>

namespace engine {
namespace {

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::filesystem::path FreeName(const std::filesystem::path& file) {
    const std::string base = fmt::format("{}.corrupt-{}", file.string(), Timestamp());
    std::filesystem::path candidate = base;
    std::error_code ec;
    // The plain name is tried first, then "-2", "-3" and so on, because a POSIX rename silently
    // replaces an existing file.
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n) candidate = fmt::format("{}-{}", base, n);
    return candidate;
}

}  // namespace

std::optional<std::filesystem::path> CorruptFile::MoveAside(const std::filesystem::path& file, std::string& error) {
    const std::filesystem::path target = FreeName(file);
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path companion = file.string() + suffix;
        if (!std::filesystem::exists(companion, ec)) continue;
        std::filesystem::rename(companion, target.string() + suffix, ec);
        // A companion that cannot be renamed is deleted instead; success clears `ec`, so an error
        // is returned only when both attempts fail.
        if (ec) std::filesystem::remove(companion, ec);
        if (ec) {
            error = fmt::format("cannot move {} aside: {}", companion.filename().string(), ec.message());
            return std::nullopt;
        }
    }
    return target;
}

}  // namespace engine
