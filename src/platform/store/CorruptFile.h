#pragma once
// Moving a damaged settings file out of the way, so play goes on and the file stays for a look.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class CorruptFile {
public:
    // Renames `file` to "<file>.corrupt-<YYYYMMDD-HHMMSS>" (with "-2", "-3"... if taken) and its
    // "-wal"/"-shm" companions beside it, so a stale log is never replayed into a fresh file.
    // Returns the new name of `file`, or nothing (with `error` set) if it or a companion could
    // not be moved; the caller must then not reuse the file name this session.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error);
};

}  // namespace engine
