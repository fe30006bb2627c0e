#pragma once
// Engine log: plain lines at three levels behind one global filter.
// Lines go to stderr and, once a file is set, to the log file; capture sinks see every line
// before the filter, so tests can assert on lines the player never sees.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Off = 3 };

// Parses "info"/"log", "warning"/"warn", "error", "off"; returns false on anything else.
bool ParseLogLevel(std::string_view text, LogLevel& out);
std::string_view LogLevelName(LogLevel level);

namespace Debug {
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void Write(LogLevel level, std::string_view message);

// Lines below this level are not printed (the game starts at warnings and errors).
void SetFilterLevel(LogLevel level);
LogLevel FilterLevel();
// The level the player chose at launch, if any, else warnings and errors. A chosen level holds:
// the game's own switches (SetDefaultFilterLevel) then leave the filter alone.
void ChooseFilterLevel(std::optional<LogLevel> chosen);
// The game's own setting of the filter (the remote log switch); gives way to a chosen level.
void SetDefaultFilterLevel(LogLevel level);

// Also write printed lines to this file (appended). An empty path closes the file.
void SetLogFile(const std::filesystem::path& path);
void SetStderrEnabled(bool enabled);
}  // namespace Debug

// Records every log line, whatever the filter, while it lives. Thread-safe.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    // Number of lines at `level` containing `fragment`.
    std::size_t Count(LogLevel level, std::string_view fragment) const;
    bool Contains(std::string_view fragment) const;
    void Clear();

    void Receive(LogLevel level, std::string_view text);

private:
    struct State;
    State* state_;
};

}  // namespace engine
