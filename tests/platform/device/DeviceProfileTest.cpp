/*
 * Checks how a JSON device profile is parsed, loaded from disk and laid over the facts that
 * SystemInfo and OsBridge report. The good cases run text through Parse or LoadFile into a
 * DeviceProfile, hand that to ApplyDeviceProfile and read the result back through the getters of
 * those two classes. The refused cases expect false plus a telling error text. Applying a profile
 * changes process-wide state, so the tests that do so use a fixture that resets it, while the
 * tests that only parse or load do without.
 */
#include "platform/device/DeviceProfile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "DeviceTestFixture.h"
#include "platform/store/TempFolder.h"

namespace engine {
namespace {

// Brings in the resets before and after each test, so an override such as a 0.1 battery level
// cannot leak into the next one.
class DeviceProfileTest : public enginetest::DeviceTest {};

// The check is a stored callable because the keys are read back through different getters with
// different result types.
struct OverrideCase {
    const char* json;
    std::function<void()> check;
};

// Each text has a single top-level key, so a failure points straight at the key whose override
// went wrong.
TEST_F(DeviceProfileTest, EachKeyOverridesItsFact) {
    const OverrideCase cases[] = {
        {R"({"systemMemorySize": 2048})", [] { EXPECT_EQ(SystemInfo::systemMemorySize(), 2048); }},
        {R"({"graphicsMemorySize": 256})", [] { EXPECT_EQ(SystemInfo::graphicsMemorySize(), 256); }},
        {R"({"processorCount": 4})", [] { EXPECT_EQ(SystemInfo::processorCount(), 4); }},
        {R"({"refreshRate": 90})",
         [] {
             EXPECT_EQ(SystemInfo::refreshRate(), 90);
             // A rate taken from a profile counts as known, unlike the assumed rate that is
             // returned when nothing has supplied one.
             EXPECT_TRUE(SystemInfo::isRefreshRateKnown());
         }},
        {R"({"dpi": 400})",
         [] {
             EXPECT_EQ(SystemInfo::dpi(), 400.0f);
             // Density is dpi divided by 160, so 400 gives 2.5.
             EXPECT_EQ(SystemInfo::density(), 2.5f);
         }},
        {R"({"batteryLevel": 0.1})", [] { EXPECT_FLOAT_EQ(SystemInfo::batteryLevel(), 0.1f); }},
        {R"({"batteryLevel": -1})", [] { EXPECT_EQ(SystemInfo::batteryLevel(), -1.0f); }},
        {R"({"operatingSystem": "Android OS 11 / API-30"})",
         [] { EXPECT_EQ(SystemInfo::operatingSystem(), "Android OS 11 / API-30"); }},
        {R"({"deviceModel": "OPPO CPH1853"})", [] { EXPECT_EQ(SystemInfo::deviceModel(), "OPPO CPH1853"); }},
        {R"({"deviceUniqueIdentifier": "test-device"})",
         [] { EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), "test-device"); }},
        {R"({"applicationVersion": "9.9.9"})", [] { EXPECT_EQ(SystemInfo::applicationVersion(), "9.9.9"); }},
        {R"({"internetReachability": "NotReachable"})",
         [] { EXPECT_EQ(SystemInfo::internetReachability(), NetworkReachability::NotReachable); }},
        {R"({"internetReachability": 1})",
         [] { EXPECT_EQ(SystemInfo::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork); }},
        {R"({"osLevel": 30})", [] { EXPECT_EQ(OsBridge::OsLevel(), 30); }},
        {R"({"osLevel": null})", [] { EXPECT_EQ(OsBridge::OsLevel(), std::nullopt); }},
        {R"({"permissions": {"android.permission.POST_NOTIFICATIONS": "granted", "x": "unreadable"}})",
         [] {
             EXPECT_EQ(OsBridge::CheckPermission(OsBridge::kPostNotifications), PermissionState::Granted);
             // The word "unreadable" comes back as no value at all, which keeps a state that could
             // not be read apart from a denial.
             EXPECT_EQ(OsBridge::CheckPermission("x"), std::nullopt);
         }},
        {R"({"permissionAnswer": "denied"})",
         [] {
             // permissionAnswer sets how a request is answered, so the check has to make a request
             // before it reads the state.
             OsBridge::RequestPermission("y");
             EXPECT_EQ(OsBridge::CheckPermission("y"), PermissionState::Denied);
         }},
    };
    for (const OverrideCase& c : cases) {
        // The lambdas do not know which case they belong to, so the trace puts the JSON text into
        // their failure messages.
        SCOPED_TRACE(c.json);
        // SetUp runs once for the whole table, so each case needs its own reset to start from the
        // defaults.
        ResetAll();
        DeviceProfile profile;
        std::string error;
        // A failed parse ends the test here, since the check would otherwise read facts that the
        // profile never set.
        ASSERT_TRUE(DeviceProfile::Parse(c.json, profile, error)) << error;
        ApplyDeviceProfile(profile);
        c.check();
    }
}

TEST_F(DeviceProfileTest, AFileMakesTheDesktopActAsAPhone) {
    enginetest::TempFolder folder;
    const auto file = folder / "phone.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadFile opens it.
    std::ofstream(file) << R"({"systemMemorySize": 2048, "processorCount": 4, "refreshRate": 90,
        "deviceModel": "Vivo 2007 Pro", "osLevel": 33, "internetReachability": "NotReachable", "batteryLevel": 0.1})";
    DeviceProfile profile;
    std::string error;
    ASSERT_TRUE(DeviceProfile::LoadFile(file, profile, error)) << error;
    ApplyDeviceProfile(profile);

    EXPECT_EQ(SystemInfo::systemMemorySize(), 2048);
    EXPECT_EQ(SystemInfo::processorCount(), 4);
    EXPECT_EQ(SystemInfo::refreshRate(), 90);
    EXPECT_EQ(SystemInfo::deviceModel(), "Vivo 2007 Pro");
    EXPECT_EQ(OsBridge::OsLevel(), 33);
    EXPECT_EQ(SystemInfo::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_TRUE(SystemInfo::IsBatteryAtOrBelow(0.2f));

    // A later profile replaces the earlier one whole.
    ApplyDeviceProfile(DeviceProfile{});
    // An empty profile overrides no model, so the machine's own one shows again. That depends on
    // the host, so the test can only say what it is not.
    EXPECT_NE(SystemInfo::deviceModel(), "Vivo 2007 Pro");
}

// Only a fragment of the message is compared, so the rest of its wording can change without
// breaking the case.
struct BadCase {
    const char* json;
    const char* fragment;  // expected in the error message
};

class BadProfileTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadProfileTest, IsRefusedWithAClearMessage) {
    DeviceProfile profile;
    // A marker that would be lost if Parse reset or replaced its output before refusing the text.
    profile.deviceModel = "untouched";
    std::string error;
    EXPECT_FALSE(DeviceProfile::Parse(GetParam().json, profile, error));
    EXPECT_NE(error.find(GetParam().fragment), std::string::npos) << error;
    EXPECT_EQ(profile.deviceModel, "untouched");
}

// The cases run from broken syntax through a wrong top-level type and unknown keys to wrong value
// types and ranges. 2048.5 is refused as not whole, while 99999999999 is whole but above the
// 32-bit limit of 2147483647 and so gets the range message. For the battery, -1 is a legal value
// meaning none, but -0.5 is not.
INSTANTIATE_TEST_SUITE_P(
    Texts, BadProfileTest,
    ::testing::Values(BadCase{"", "not valid JSON"},
                      BadCase{R"({"systemMemorySize": 2048,)", "not valid JSON"},
                      BadCase{R"([{"systemMemorySize": 2048}])", "must be a JSON object"},
                      BadCase{R"({"systemMemory": 2048})", R"(unknown key "systemMemory")"},
                      BadCase{R"({"systemMemorySize": "2048"})", R"("systemMemorySize" must be a whole number)"},
                      BadCase{R"({"systemMemorySize": 2048.5})", "must be a whole number"},
                      BadCase{R"({"systemMemorySize": -1})", "must be from 0"},
                      BadCase{R"({"systemMemorySize": 99999999999})", "must be from 0"},
                      BadCase{R"({"processorCount": 0})", R"("processorCount" must be from 1)"},
                      BadCase{R"({"refreshRate": 0})", R"("refreshRate" must be from 1)"},
                      BadCase{R"({"batteryLevel": 1.5})", R"("batteryLevel" must be from 0 to 1)"},
                      BadCase{R"({"batteryLevel": -0.5})", "or -1 for no battery"},
                      BadCase{R"({"dpi": -3})", R"("dpi" must be a number)"},
                      BadCase{R"({"internetReachability": "Wifi"})", "must be NotReachable"},
                      BadCase{R"({"internetReachability": 3})", "must be 0, 1 or 2"},
                      BadCase{R"({"deviceUniqueIdentifier": ""})", "must not be empty"},
                      BadCase{R"({"osLevel": "33"})", R"("osLevel" must be a whole number)"},
                      BadCase{R"({"permissions": {"p": "maybe"}})", R"("p" must be "granted")"},
                      BadCase{R"({"permissionAnswer": true})", R"("permissionAnswer" must be)"},
                      BadCase{R"({"deviceModel": ["a"]})", R"("deviceModel" must be a string)"}));

// Trouble has to come back as false plus a message; an exception escaping LoadFile would fail this
// test.
TEST(DeviceProfileFileTest, MissingDeepOrFolderFilesAreRefusedWithoutThrowing) {
    enginetest::TempFolder folder;
    DeviceProfile profile;
    std::string error;

    EXPECT_FALSE(DeviceProfile::LoadFile(folder / "missing.json", profile, error));
    EXPECT_NE(error.find("missing.json"), std::string::npos) << error;
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;

    // On Linux, opening a folder for reading can succeed and fail only at the first read, so a
    // check of the open alone would not catch this.
    EXPECT_FALSE(DeviceProfile::LoadFile(folder.Path(), profile, error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;

    // Nesting deep enough to exhaust a recursive parser's stack.
    std::ofstream(folder / "deep.json") << std::string(200000, '[') << std::string(200000, ']');
    // The brackets balance, so the syntax is valid; the word in the message shows that the depth
    // stopped it and not the top-level type.
    EXPECT_FALSE(DeviceProfile::LoadFile(folder / "deep.json", profile, error));
    EXPECT_NE(error.find("nested"), std::string::npos) << error;

    // The comma after 90 is missing, which a parser can notice only when it meets "dpi" on the
    // third line.
    std::ofstream(folder / "bad.json") << "{\n  \"refreshRate\": 90\n  \"dpi\": 1\n}";
    EXPECT_FALSE(DeviceProfile::LoadFile(folder / "bad.json", profile, error));
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
