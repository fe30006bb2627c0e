// The executable's contract: bad input gives one clear line and exit code 2, a headless run
// prints one JSON summary.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/store/SettingsStore.h"
#include "support/ProcessRunner.h"

using testsupport::RunProcess;
using testsupport::TempFolder;

namespace {

// Counts newline characters, not stretches of text: "a\n" gives 1, but so does "a\nb", and output
// without a final newline gives 0. A result of 1 therefore also requires that the line was ended.
int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

TEST(CommandLineTest, HeadlessTestRidePrintsOneJsonSummary) {
    TempFolder data;
    // The temporary data folder keeps settings of the machine or of other tests out of the run.
    auto r = RunProcess(BIKEGAME_EXE, {"--headless", "--scene", "TestRide", "--seconds", "10", "--data-dir",
                                       data.path.string(), "--seed", "7"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Fatal checks come first because parse throws on text that is not one JSON value, which would
    // hide the output that explains the failure.
    ASSERT_EQ(Lines(r.out), 1) << r.out;
    auto summary = nlohmann::json::parse(r.out);
    // Ten game seconds at 60 frames per second give 600 frames; the 500 fixed steps correspond to
    // 0.02 s each.
    EXPECT_EQ(summary["frames"], 600);
    EXPECT_EQ(summary["fixedSteps"], 500);
    EXPECT_NEAR(summary["gameSeconds"].get<double>(), 10.0, 1e-6);
    // Wall-clock time depends on the machine, so only its sign is checked.
    EXPECT_GE(summary["realSeconds"].get<double>(), 0.0);
    EXPECT_EQ(summary["scene"], "TestRide");
    EXPECT_TRUE(summary["settings"].is_object());
    // The test ride's one bike, ridden by the player, standing where it was left.
    ASSERT_TRUE(summary["vehicles"].is_array());
    // Must stop the test on failure: indexing [0] on an empty non-const JSON array appends a null
    // instead of failing.
    ASSERT_EQ(summary["vehicles"].size(), 1u);
    const auto& bike = summary["vehicles"][0];
    EXPECT_EQ(bike["name"], "PlayerBike");
    EXPECT_EQ(bike["ai"], false);
    EXPECT_EQ(bike["active"], true);
    EXPECT_EQ(bike["position"].size(), 3u);
    EXPECT_LT(bike["speed"].get<double>(), 0.5);
    // The key has to be present and hold null. Reading through a const reference requires an
    // existing key, so leaving it out of the summary is not equivalent.
    EXPECT_TRUE(bike["laps"].is_null());
    EXPECT_TRUE(bike["progress"].is_null());
    EXPECT_EQ(bike["upright"], true);
}

TEST(CommandLineTest, SettingsThatAreNotUtf8StillGiveAJsonSummary) {
    TempFolder data;
    // 0xff and 0xfe can never occur in UTF-8, so both the key and the value hold a byte that JSON
    // text cannot carry as it is.
    engine::SettingsStore::Open(data.path)->SetString("Name\xff", "rider\xfe\r\n");
    auto r = RunProcess(BIKEGAME_EXE, {"--headless", "--scene", "TestRide", "--seconds", "0.1", "--data-dir",
                                       data.path.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(Lines(r.out), 1) << r.out;
    auto summary = nlohmann::json::parse(r.out);
    // Each bad byte comes back as EF BF BD, the UTF-8 form of the replacement character U+FFFD.
    // The value keeps its line break, yet the output is still one line because JSON writes it
    // escaped.
    EXPECT_EQ(summary["settings"]["Name\xef\xbf\xbd"], "rider\xef\xbf\xbd\r\n");
}

TEST(CommandLineTest, BadInputGivesOneClearErrorLineAndExitCodeTwo) {
    TempFolder data;
    auto broken = data.Write("broken.json", "{ not json");
    auto notObject = data.Write("list.json", "[1, 2]");
    // The first entry is well formed and the second has a negative time, so the expected "entry 1"
    // shows that entries are counted from zero.
    auto badScript = data.Write("script.json", R"([{"t": 1, "key": "W", "down": true}, {"t": -1, "click": "X"}])");
    const std::string deep(70000, '[');
    // The brackets are balanced, so depth is what the error must name; the config below never
    // closes its brackets, so there the depth limit must be reported ahead of the premature end.
    auto deepScript = data.Write("deep-script.json", R"([{"t": 1, "key": )" + deep + std::string(70000, ']') + "}]");
    auto deepConfig = data.Write("deep-config.json", R"({"a": )" + deep + "}");
    // 1e39 fits a double but exceeds the largest float, about 3.4e38, so the error must come from
    // the narrowing, not from parsing.
    auto hugeDpi = data.Write("dpi.json", R"({"dpi": 1e39})");
    auto hugeAxis = data.Write("axis.json", R"([{"t": 1, "axis": "Mouse X", "value": 1e39}])");
    // An ordinary literal puts the raw bytes and a real line break into the file. The raw literal
    // below keeps its backslashes, so JSON decoding produces the control characters there.
    auto rawKey = data.Write("raw-key.json", "{\"bad\xff\xfe\r\nkey\": 1}");
    auto escapedKey = data.Write("escaped-key.json", R"({"bad\r\n\u001b[2Jkey": 1})");
    auto longKey = data.Write("long-key.json", R"([{"t": 1, "key": ")" + std::string(100000, 'K') + R"(", "down": true}])");
    // Nests a profile where the config expects it: {"fill": 2} becomes {"ads": {"profile":
    // {"fill": 2}}}.
    const auto adProfile = [&](const char* name, const std::string& profile) {
        return data.Write(name, R"({"ads": {"profile": )" + profile + "}}").string();
    };
    const std::string dir = data.path.string();
    struct Case {
        std::vector<std::string> args;
        std::string fragment;
    };
    // Each row pairs extra arguments with text its error must contain. /dev/zero has no end, so
    // the size limit has to apply while reading.
    const std::vector<Case> cases = {
        {{"--scene", "Nowhere"}, R"(unknown scene "Nowhere")"},
        {{"--config", dir + "/missing.json"}, "cannot read config file"},
        {{"--config", broken.string()}, "is not valid JSON"},
        {{"--config", notObject.string()}, "must hold a JSON object"},
        {{"--device-profile", dir + "/missing.json"}, "device profile"},
        {{"--device-profile", broken.string()}, "device profile"},
        {{"--input", badScript.string()}, "entry 1"},
        {{"--input", dir + "/missing.json"}, "cannot read input script"},
        {{"--seconds", "-3"}, "--seconds"},
        {{"--log-level", "loud"}, "--log-level"},
        // Files that are not files, that never end, or that nest without end.
        {{"--config", dir}, "is a folder"},
        {{"--config", "/proc/self/mem"}, "cannot read config file"},
        {{"--device-profile", "/dev/zero"}, "is larger than"},
        {{"--input", "/dev/zero"}, "is larger than"},
        {{"--input", deepScript.string()}, "nested more than"},
        {{"--config", deepConfig.string()}, "nested more than"},
        // Numbers that would run nothing or do not fit.
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "1e19"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--frame-delta", "nan"}, "--frame-delta"},
        {{"--device-profile", hugeDpi.string()}, "\"dpi\""},
        {{"--input", hugeAxis.string()}, "outside the range of a float"},
        // Echoed input is quoted and shortened: raw bytes, line breaks, 100 KB values.
        {{"--device-profile", rawKey.string()}, "is not valid JSON"},
        {{"--device-profile", escapedKey.string()}, R"(unknown key "bad\r\n\x1B[2Jkey")"},
        {{"--input", longKey.string()}, "(100000 bytes)"},
        {{"--scene", "Split\nScene\r"}, R"(unknown scene "Split\nScene\r")"},
        // An ad profile the mediation stand-in could not answer from.
        {{"--config", adProfile("fill.json", R"({"fill": 2})")}, "ad profile fill must be true, false or a chance"},
        {{"--config", adProfile("late.json", R"({"rewarded": {"loadSeconds": -1}})")}, "ad profile rewarded.loadSeconds"},
        {{"--config", adProfile("typo.json", R"({"interstitial": {"fil": 1}})")}, R"(unknown key ad profile interstitial."fil")"},
        {{"--config", adProfile("code.json", R"({"errorCode": "NO FILL"})")}, "ad profile errorCode must be a name"},
        {{"--config", adProfile("profile-list.json", "[]")}, "ad profile must be an object"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--data-dir", dir};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = RunProcess(BIKEGAME_EXE, args);
        // Non-fatal checks let the remaining rows run after a failure; the fragment identifies the
        // row.
        EXPECT_EQ(r.exitCode, 2) << c.fragment;
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find("error: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
        // Bounds the whole message, so the 100000-byte key cannot be echoed in full.
        EXPECT_LT(r.err.size(), 600u) << c.fragment;
        // Lines counts only '\n', so a stray carriage return needs its own check.
        EXPECT_EQ(r.err.find('\r'), std::string::npos) << c.fragment;
        // Where char is signed, 0xff would compare as -1 and pass, hence the cast.
        EXPECT_TRUE(std::all_of(r.err.begin(), r.err.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }))
            << c.fragment << ": only escaped text is echoed";
    }
}
