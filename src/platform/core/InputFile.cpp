/*
 * Reads input files under a size cap and parses JSON under a nesting cap, reporting each failure
 * as a short reason in an error string. ReadJsonFile chains the two steps: ReadInputFile fills a
 * text buffer, then ParseJsonInput scans its nesting before the parser sees it. JsonToFloat
 * separately narrows one parsed number to a float after a range check.
 */
#include "platform/core/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include <fmt/format.h>

namespace engine {
namespace {

// Closes the descriptor on every return path; copying is deleted because two owners would close
// the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest is what matters.
std::string WithoutExceptionTag(std::string_view what) {
    if (what.starts_with("[json.exception.")) {
        const auto end = what.find("] ");
        if (end != std::string_view::npos) what.remove_prefix(end + 2);
    }
    return std::string(what);
}

}  // namespace

bool NestsDeeperThan(std::string_view text, int maxNesting) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > maxNesting) return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

bool ReadInputFile(const std::filesystem::path& path, std::string& text, std::string& error, std::size_t maxBytes) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        error = fmt::format("cannot open ({})", std::strerror(errno));
        return false;
    }
    struct stat info {};
    // Opening a folder read-only succeeds, so it takes this check to give a clear reason.
    if (::fstat(file.get(), &info) == 0 && S_ISDIR(info.st_mode)) {
        error = "is a folder, not a file";
        return false;
    }
    // Read one byte past the cap to tell a full-size file from a larger one.
    std::string content;
    char buffer[64 * 1024];
    while (content.size() <= maxBytes) {
        // Never zero, since the loop runs only while size <= maxBytes: with a 4194304-byte cap and
        // that much already read, it asks for 1 byte more.
        const std::size_t want = std::min(sizeof buffer, maxBytes + 1 - content.size());
        const ssize_t got = ::read(file.get(), buffer, want);
        if (got < 0) {
            // A signal interrupted the read before any data arrived; try again.
            if (errno == EINTR) continue;
            error = fmt::format("cannot read ({})", std::strerror(errno));
            return false;
        }
        if (got == 0) break;
        content.append(buffer, static_cast<std::size_t>(got));
    }
    if (content.size() > maxBytes) {
        error = fmt::format("is larger than {} KB", maxBytes / 1024);
        return false;
    }
    // Assigned only on success, so a failed read leaves the caller's text untouched.
    text = std::move(content);
    return true;
}

bool ParseJsonInput(std::string_view text, nlohmann::json& out, std::string& error, int maxNesting) {
    if (NestsDeeperThan(text, maxNesting)) {
        error = fmt::format("is nested more than {} levels deep", maxNesting);
        return false;
    }
    try {
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        error = "is not valid JSON: " + WithoutExceptionTag(e.what());
        return false;
    }
    return true;
}

bool ReadJsonFile(const std::filesystem::path& path, nlohmann::json& out, std::string& error) {
    std::string text;
    return ReadInputFile(path, text, error) && ParseJsonInput(text, out, error);
}

bool JsonToFloat(const nlohmann::json& value, float& out) {
    if (!value.is_number()) return false;
    const double number = value.get<double>();
    // Checked before the cast, as converting a double outside the float range is undefined: 1e39
    // is refused, since the float maximum is about 3.4e38.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(number);
    return true;
}

}  // namespace engine
