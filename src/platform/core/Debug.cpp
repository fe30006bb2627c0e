/*
 * Hands each message to the registered captures first and then, if the filter lets it through, to
 * stderr and the log file. One shared LogState holds the sinks; its mutex guards the file and the
 * capture list, while the filter and switches are atomics. Captures add themselves on construction
 * and remove themselves on destruction, and each guards its own lines with a second mutex. Write
 * takes the shared mutex before a capture's, so code holding a capture's mutex must not log.
 */
#include "platform/core/Debug.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace engine {

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<Line> lines;
};

namespace {

struct LogState {
    std::mutex mutex;
    std::atomic<LogLevel> filter{LogLevel::Warning};
    std::atomic<bool> chosen{false};
    std::atomic<bool> toStderr{true};
    std::ofstream file;
    std::vector<LogCapture*> captures;
};

// Built on first use, so logging also works from the constructors of other static objects.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        case LogLevel::Off: break;
    }
    return "";
}

}  // namespace

// On unknown text out keeps its old value. Matching is exact, so "Info" is rejected.
bool ParseLogLevel(std::string_view text, LogLevel& out) {
    if (text == "info" || text == "log") out = LogLevel::Info;
    else if (text == "warning" || text == "warn") out = LogLevel::Warning;
    else if (text == "error") out = LogLevel::Error;
    else if (text == "off") out = LogLevel::Off;
    else return false;
    return true;
}

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Off: return "off";
    }
    return "off";
}

namespace Debug {

void Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    for (LogCapture* capture : s.captures) capture->Receive(level, message);
    // With the filter at Warning (1), Info (0) stops here and Error (2) goes on. A message written
    // at level Off reaches captures but is not printed.
    if (level < s.filter.load() || level == LogLevel::Off) return;
    if (s.toStderr) {
        // A string_view need not end in a null, so its length is passed as the precision.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
    }
    if (s.file.is_open()) {
        s.file << Prefix(level) << message << '\n';
        // Flushed per line, so the lines before a crash are already handed to the system.
        s.file.flush();
    }
}

void Log(std::string_view message) { Write(LogLevel::Info, message); }
void LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void LogError(std::string_view message) { Write(LogLevel::Error, message); }

void SetFilterLevel(LogLevel level) { State().filter = level; }
LogLevel FilterLevel() { return State().filter; }

void ChooseFilterLevel(std::optional<LogLevel> chosen) {
    // An empty choice returns to Warning and lets SetDefaultFilterLevel act again.
    State().filter = chosen.value_or(LogLevel::Warning);
    State().chosen = chosen.has_value();
}

void SetDefaultFilterLevel(LogLevel level) {
    if (!State().chosen) State().filter = level;
}

void SetLogFile(const std::filesystem::path& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // An open stream must be closed first, since opening it again would fail.
    if (s.file.is_open()) s.file.close();
    if (!path.empty()) s.file.open(path, std::ios::app);
}

void SetStderrEnabled(bool enabled) { State().toStderr = enabled; }

}  // namespace Debug

LogCapture::LogCapture() : state_(new State) {
    LogState& s = engine::State();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    {
        LogState& s = engine::State();
        std::lock_guard lock(s.mutex);
        // Removal takes the lock that Write holds while delivering, so no Receive can still be
        // using state_ when it is deleted.
        std::erase(s.captures, this);
    }
    delete state_;
}

void LogCapture::Receive(LogLevel level, std::string_view text) {
    std::lock_guard lock(state_->mutex);
    state_->lines.push_back({level, std::string(text)});
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(state_->mutex);
    // Returns a copy, so the caller can walk it while other threads go on logging.
    return state_->lines;
}

std::size_t LogCapture::Count(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(state_->mutex);
    return static_cast<std::size_t>(std::count_if(state_->lines.begin(), state_->lines.end(), [&](const Line& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    }));
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(state_->mutex);
    return std::any_of(state_->lines.begin(), state_->lines.end(),
                       [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

void LogCapture::Clear() {
    std::lock_guard lock(state_->mutex);
    state_->lines.clear();
}

}  // namespace engine
