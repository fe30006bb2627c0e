// The executable's contract: bad input gives one clear line and exit code 2, a headless run
// prints one JSON summary.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/ProcessRunner.h"

using testsupport::RunProcess;
using testsupport::TempFolder;

namespace {

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

TEST(CommandLineTest, HeadlessTestRidePrintsOneJsonSummary) {
    TempFolder data;
    auto r = RunProcess(BIKEGAME_EXE, {"--headless", "--scene", "TestRide", "--seconds", "10", "--data-dir",
                                       data.path.string(), "--seed", "7"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(Lines(r.out), 1) << r.out;
    auto summary = nlohmann::json::parse(r.out);
    EXPECT_EQ(summary["frames"], 600);
    EXPECT_EQ(summary["fixedSteps"], 500);
    EXPECT_NEAR(summary["gameSeconds"].get<double>(), 10.0, 1e-6);
    EXPECT_GE(summary["realSeconds"].get<double>(), 0.0);
    EXPECT_EQ(summary["scene"], "TestRide");
    EXPECT_TRUE(summary["settings"].is_object());
}

TEST(CommandLineTest, BadInputGivesOneClearErrorLineAndExitCodeTwo) {
    TempFolder data;
    auto broken = data.Write("broken.json", "{ not json");
    auto notObject = data.Write("list.json", "[1, 2]");
    auto badScript = data.Write("script.json", R"([{"t": 1, "key": "W", "down": true}, {"t": -1, "click": "X"}])");
    const std::string dir = data.path.string();
    struct Case {
        std::vector<std::string> args;
        std::string fragment;
    };
    const std::vector<Case> cases = {
        {{"--scene", "Nowhere"}, "unknown scene 'Nowhere'"},
        {{"--config", dir + "/missing.json"}, "cannot read config file"},
        {{"--config", broken.string()}, "is not valid JSON"},
        {{"--config", notObject.string()}, "must hold a JSON object"},
        {{"--device-profile", dir + "/missing.json"}, "device profile"},
        {{"--device-profile", broken.string()}, "device profile"},
        {{"--input", badScript.string()}, "entry 1"},
        {{"--input", dir + "/missing.json"}, "cannot read input script"},
        {{"--seconds", "-3"}, "--seconds"},
        {{"--log-level", "loud"}, "--log-level"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--data-dir", dir};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = RunProcess(BIKEGAME_EXE, args);
        EXPECT_EQ(r.exitCode, 2) << c.fragment;
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find("error: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}
