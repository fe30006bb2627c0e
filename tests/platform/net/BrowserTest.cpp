/*
 * Exercises opening web addresses without starting a real browser. The fixture installs a launcher
 * that records each argument vector and answers with a result the test chooses, so a test can see
 * both what would have been run and how a failure travels back to the caller. Refused addresses
 * must never reach that launcher and must leave a warning in the log. The default launcher is
 * tested separately with harmless commands.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/net/Browser.h"

using namespace engine;

namespace {

class BrowserTest : public ::testing::Test {
protected:
    BrowserTest() {
        // The launcher captures this fixture, so the destructor has to remove it before launches
        // and launchError go away.
        Browser::SetLauncher([this](const std::vector<std::string>& argv, std::string& error) {
            launches.push_back(argv);
            error = launchError;
            return launchError.empty();
        });
    }
    ~BrowserTest() override { Browser::SetLauncher(nullptr); }

    std::vector<std::vector<std::string>> launches;
    // Empty means the launch succeeds; any other text makes it fail with that text as the error.
    std::string launchError;
};

TEST_F(BrowserTest, OpensWithXdgOpenAndTheAddressAsOneArgument) {
    const std::vector<std::string> urls = {
        "https://example.com/privacy",
        "HTTP://Example.com:8080/a/b?x=1#top",
        // Shell syntax means nothing in an argument vector; it reaches xdg-open untouched.
        "https://example.com/p?q=1&r=$(id);`uname`|cat>x",
    };
    for (const std::string& url : urls) {
        BrowserResult r = Browser::OpenUrl(url);
        EXPECT_TRUE(r.ok) << url << ": " << r.error;
    }
    ASSERT_EQ(launches.size(), urls.size());
    for (std::size_t i = 0; i < urls.size(); ++i) {
        // The whole address has to be a single argument, with the case of its scheme and host
        // unchanged.
        EXPECT_EQ(launches[i], (std::vector<std::string>{"xdg-open", urls[i]}));
    }
}

TEST_F(BrowserTest, RefusesOtherSchemesAndMalformedAddressesWithAReason) {
    struct Case {
        std::string url;
        std::string reason;  // a fragment of the error
    };
    const std::vector<Case> cases = {
        {"ftp://example.com/file", "only http and https"},
        {"file:///etc/passwd", "only http and https"},
        {"javascript://alert(1)", "only http and https"},
        {"mailto:someone@example.com", "only http and https"},
        {"http:example.com", "must start with"},
        {"example.com", "no scheme"},
        {"--help", "no scheme"},
        {"", "empty"},
        {"https://", "no host"},
        {"https:///path", "no host"},
        {"https://user@/x", "no host"},
        {"https://exa mple.com", "spaces or control"},
        {"https://example.com/\n--version", "spaces or control"},
    };
    LogCapture capture;
    for (const Case& c : cases) {
        BrowserResult r = Browser::OpenUrl(c.url);
        EXPECT_FALSE(r.ok) << c.url;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.url << ": " << r.error;
    }
    EXPECT_TRUE(launches.empty());
    // One warning per refused address, no more and no fewer.
    EXPECT_EQ(capture.Count(LogLevel::Warning, "Not opening"), cases.size());
}

TEST_F(BrowserTest, ALauncherFailureIsReportedNotSwallowed) {
    launchError = "could not start xdg-open: No such file or directory";
    BrowserResult r = Browser::OpenUrl("https://example.com");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, launchError);
}

TEST_F(BrowserTest, RefusedAddressIsLoggedWithoutItsControlCharacters) {
    LogCapture capture;
    Browser::OpenUrl("https://example.com/\nerror: forged line");
    // The address holds a line break, yet it must produce a single log entry with no break in its
    // text.
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text.find('\n'), std::string::npos);
}

TEST(BrowserLaunchTest, DefaultLauncherStartsProgramsFromThePathAndReportsMissingOnes) {
    std::string error;
    // "true" is given without a directory, so the launcher has to search the PATH for it.
    EXPECT_TRUE(Browser::LaunchDetached({"true"}, error)) << error;
    EXPECT_FALSE(Browser::LaunchDetached({"no-such-program-for-the-browser-test"}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Browser::LaunchDetached({}, error));
}

TEST_F(BrowserTest, HeadlessRunsOnlyLogTheAddress) {
    // Drops the recording launcher, so that the default behaviour is what meets headless mode.
    Browser::SetLauncher(nullptr);
    Application::SetHeadless(true);
    LogCapture capture;
    BrowserResult r = Browser::OpenUrl("https://example.com/privacy");
    // Headless mode is a global switch, so it is turned off before the results are checked.
    Application::SetHeadless(false);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(capture.Contains("https://example.com/privacy"));
}

}  // namespace
