#pragma once
// Opens a web page in the desktop's browser with `xdg-open`, started from an argument vector
// (never a shell), so an address from configuration cannot run commands. Only http and https
// addresses are opened.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct BrowserResult {
    bool ok = false;
    std::string error;  // why the page was not opened
};

class Browser {
public:
    // Starts a program: argv[0] is looked up on PATH. False with a reason when it cannot start.
    using Launcher = std::function<bool(const std::vector<std::string>& argv, std::string& error)>;

    // Checks the address, then runs `xdg-open <url>`. Does not wait for the browser. Headless
    // runs with the default launcher only log the address. Failures are logged as warnings.
    static BrowserResult OpenUrl(std::string_view url);
    // An empty string when the address may be opened, else the reason it may not.
    static std::string ValidateUrl(std::string_view url);

    // The default launcher: posix_spawnp, not waiting for the program (a background thread
    // reaps it and logs a non-zero exit).
    static bool LaunchDetached(const std::vector<std::string>& argv, std::string& error);

    // Replaces the process launcher (tests record the argument vector); null restores the
    // default one.
    static void SetLauncher(Launcher launcher);
};

}  // namespace engine
