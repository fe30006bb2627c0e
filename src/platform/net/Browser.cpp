/*
 * Checks a web address and hands it to the desktop's opener as one argument. OpenUrl runs
 * ValidateUrl first, then picks the custom launcher if one is set, a log line when headless, or
 * LaunchDetached. The custom launcher is the state shared between calls, guarded by a mutex.
 */
#include "platform/net/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include <fmt/format.h>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"

// POSIX leaves this declaration to the program; passing it on gives the child this process's
// environment.
extern char** environ;

namespace engine {
namespace {

std::mutex launcherMutex;
Browser::Launcher customLauncher;

std::string Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char cast matters: std::tolower is undefined for negative values, which bytes
    // above 0x7f can be in a plain char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Addresses go into log lines; control characters would forge extra lines.
std::string Printable(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = '?';
    }
    return out;
}

}  // namespace

// The argument vector goes to the program as given; a detached waiter reaps the child so it
// never lingers as a zombie.
bool Browser::LaunchDetached(const std::vector<std::string>& argv, std::string& error) {
    if (argv.empty()) {
        error = "no program given";
        return false;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // These pointers borrow argv's strings, which stay alive until the spawn call returns.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // The spawn call finds the end of the arguments by this null.
    args.push_back(nullptr);
    pid_t pid = 0;
    // The error number is the return value, not errno, so strerror below takes rc.
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        error = fmt::format("could not start {}: {}", argv[0], std::strerror(rc));
        return false;
    }
    // The waiter can outlive the caller's argv, so it gets its own copy of the name.
    std::string program = argv[0];
    std::thread([pid, program] {
        int status = 0;
        // A signal can interrupt the wait before the child ends; only then is it repeated.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            Debug::LogWarning(fmt::format("{} exited with status {}", program, WEXITSTATUS(status)));
        }
    }).detach();
    return true;
}

std::string Browser::ValidateUrl(std::string_view url) {
    if (url.empty()) return "the address is empty";
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return "the address contains spaces or control characters";
    }
    auto colon = url.find(':');
    // A slash before the first colon means the colon belongs to a path: "site/a:b" has no scheme.
    // "localhost:8080" passes here, but is refused below because its scheme reads as "localhost".
    if (colon == std::string_view::npos || colon == 0 || url.substr(0, colon).find('/') != std::string_view::npos) {
        return "the address has no scheme (http:// or https://)";
    }
    std::string scheme = Lower(url.substr(0, colon));
    if (scheme != "http" && scheme != "https") {
        return fmt::format("only http and https addresses are opened, not \"{}\"", scheme);
    }
    if (url.substr(colon, 3) != "://") return "the address must start with http:// or https://";
    std::string_view rest = url.substr(colon + 3);
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
    if (host.empty() || host.front() == ':') return "the address has no host";
    return {};
}

BrowserResult Browser::OpenUrl(std::string_view url) {
    BrowserResult result;
    result.error = ValidateUrl(url);
    if (!result.error.empty()) {
        Debug::LogWarning(fmt::format("Not opening \"{}\": {}", Printable(url), result.error));
        return result;
    }
    Launcher launcher;
    {
        std::lock_guard lock(launcherMutex);
        // Copied so that the launcher runs outside the lock; one that calls SetLauncher would
        // otherwise deadlock.
        launcher = customLauncher;
    }
    // A custom launcher still runs when headless; without one, the headless case counts as
    // success.
    if (!launcher && Application::isHeadless()) {
        Debug::Log(fmt::format("Headless: would open {}", url));
        result.ok = true;
        return result;
    }
    std::vector<std::string> argv = {"xdg-open", std::string(url)};
    std::string error;
    bool started = launcher ? launcher(argv, error) : LaunchDetached(argv, error);
    if (!started) {
        result.error = error.empty() ? "the browser could not be started" : error;
        Debug::LogWarning(fmt::format("Could not open {}: {}", url, result.error));
        return result;
    }
    result.ok = true;
    return result;
}

void Browser::SetLauncher(Launcher launcher) {
    std::lock_guard lock(launcherMutex);
    customLauncher = std::move(launcher);
}

}  // namespace engine
