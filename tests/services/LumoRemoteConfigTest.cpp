/*
 * Checks how fetched values land in the static configuration fields and in the log filter. A test
 * installs a reader over a JSON object, and FetchRemoteVariables asks it key by key, converts what
 * it gets and writes the fields that the test then reads. A missing or unusable value leaves a
 * usable one in place, while a malformed device list throws. Fields, reader and filter level are
 * shared by the whole process, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/device/SystemInfo.h"
#include "platform/store/PlayerPrefs.h"
#include "services/LumoRemoteConfig.h"
#include "services/RemoteValueReader.h"

using services::LumoRemoteConfig;
using services::RemoteValueReader;

namespace {

// Hands over fetched values as they came, for the game's reader to convert.
class JsonReader : public RemoteValueReader {
public:
    explicit JsonReader(nlohmann::json values) : values_(std::move(values)) {}
    // A missing key gives nullopt, which the fetch tells apart from a present value. Values keep
    // their JSON kind, so the text "false" arrives as a text and not as a boolean.
    std::optional<nlohmann::json> Find(std::string_view key) override {
        auto it = values_.find(std::string(key));
        return it != values_.end() ? std::optional<nlohmann::json>(*it) : std::nullopt;
    }

private:
    nlohmann::json values_;
};

class LumoRemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::Close();  // an in-memory store holds the device identifier
        // The fields are static and would otherwise carry values over from the test before.
        LumoRemoteConfig::ResetToDefaults();
        engine::Debug::ChooseFilterLevel(std::nullopt);
    }
    void TearDown() override {
        // Drops the JSON reader, so a later test that installs none, such as the one for defaults,
        // does not see these values.
        RemoteValueReader::Install(nullptr);
        engine::Debug::ChooseFilterLevel(std::nullopt);
    }
    // Fields are not reset between calls, so two fetches in one test build on each other.
    void Fetch(nlohmann::json values) {
        RemoteValueReader::Install(std::make_shared<JsonReader>(std::move(values)));
        LumoRemoteConfig::FetchRemoteVariables();
    }
};

}  // namespace

TEST_F(LumoRemoteConfigTest, WithoutAFetchEveryFieldHasItsDefault) {
    LumoRemoteConfig::FetchRemoteVariables();  // the defaults-only reader
    EXPECT_TRUE(LumoRemoteConfig::Use_AppOpen_Ad);
    EXPECT_EQ(LumoRemoteConfig::Rate_us_popup, 60);
    EXPECT_EQ(LumoRemoteConfig::adDelayTime_sdk, 10);
    EXPECT_EQ(LumoRemoteConfig::timerAdDelay, 60);
    EXPECT_TRUE(LumoRemoteConfig::CityCrashInter);
    EXPECT_FALSE(LumoRemoteConfig::Show_Im_city_mod1);
    EXPECT_TRUE(LumoRemoteConfig::Can_Tutorial_Crash);
    EXPECT_FALSE(LumoRemoteConfig::Intr_paus);
    EXPECT_TRUE(LumoRemoteConfig::deviceIds.empty());
    // With no device listed, the pass still sets the filter, and it ends at Warning.
    EXPECT_EQ(engine::Debug::FilterLevel(), engine::LogLevel::Warning);
}

TEST_F(LumoRemoteConfigTest, AKeyMissingFromALaterFetchKeepsTheEarlierFetchedValue) {
    Fetch({{"Intr_paus", true}, {"Rate_us_popup", 90.7}});
    EXPECT_TRUE(LumoRemoteConfig::Intr_paus);
    EXPECT_EQ(LumoRemoteConfig::Rate_us_popup, 90) << "fractions are truncated";
    EXPECT_TRUE(LumoRemoteConfig::TrackCrashInter) << "undefined keys keep their defaults";
    // The second reader knows neither earlier key, so both fields must keep true and 90 rather
    // than return to false and 60. The key and its field also differ in name here, Im_city_mod2
    // against Show_Im_city_mod2.
    Fetch({{"Im_city_mod2", true}});
    EXPECT_TRUE(LumoRemoteConfig::Intr_paus);
    EXPECT_EQ(LumoRemoteConfig::Rate_us_popup, 90);
    EXPECT_TRUE(LumoRemoteConfig::Show_Im_city_mod2);
}

TEST_F(LumoRemoteConfigTest, TimesOfZeroOrLessFallBackToTheirDefaults) {
    // 0 gives 60 and -5 gives 10, while the valid 30 is taken, so each time is judged alone.
    // Inter_timer_ad is the key for timerAdDelay.
    Fetch({{"Rate_us_popup", 0}, {"adDelayTime_sdk", -5}, {"Inter_timer_ad", 30}});
    EXPECT_EQ(LumoRemoteConfig::Rate_us_popup, 60);
    EXPECT_EQ(LumoRemoteConfig::adDelayTime_sdk, 10);
    EXPECT_EQ(LumoRemoteConfig::timerAdDelay, 30);
}

TEST_F(LumoRemoteConfigTest, ListedDeviceSeesAllLevelsAndAnUnlistedOneOnlyWarnings) {
    engine::LogCapture capture;
    const std::string self = engine::SystemInfo::deviceUniqueIdentifier();
    // The list travels as a text that itself holds a JSON array, hence the dump().
    Fetch({{"deviceIds", nlohmann::json::array({"someone-else", self}).dump()}});
    EXPECT_EQ(engine::Debug::FilterLevel(), engine::LogLevel::Info);
    EXPECT_EQ(capture.Count(engine::LogLevel::Info, "Id Found Enabling All logs."), 1u);

    // The new list replaces the old one, so a device that was listed loses its full logging at the
    // next fetch.
    Fetch({{"deviceIds", R"(["someone-else"])"}});
    EXPECT_EQ(engine::Debug::FilterLevel(), engine::LogLevel::Warning);
    EXPECT_EQ(capture.Count(engine::LogLevel::Info, "Id not Found Disable All logs."), 1u);
    EXPECT_FALSE(capture.Contains(self)) << "the device identifier is never logged";
}

TEST_F(LumoRemoteConfigTest, ALevelChosenAtLaunchHoldsAgainstTheRemoteLogSwitch) {
    using engine::LogLevel;
    const std::string self = engine::SystemInfo::deviceUniqueIdentifier();
    struct Case {
        std::optional<LogLevel> chosen;  // --log-level, if given
        bool listed;
        LogLevel expected;
    };
    // Without a chosen level the list decides between Info and Warning; with one, the listed and
    // unlisted rows give the same result.
    const Case cases[] = {
        {std::nullopt, false, LogLevel::Warning}, {std::nullopt, true, LogLevel::Info},
        {LogLevel::Info, false, LogLevel::Info},  {LogLevel::Info, true, LogLevel::Info},
        {LogLevel::Error, false, LogLevel::Error}, {LogLevel::Error, true, LogLevel::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chosen " << (c.chosen ? engine::LogLevelName(*c.chosen) : "none")
                                        << (c.listed ? ", listed" : ", not listed"));
        engine::Debug::ChooseFilterLevel(c.chosen);
        engine::LogCapture capture;
        Fetch({{"deviceIds", nlohmann::json::array({c.listed ? self : "someone-else"}).dump()}});
        EXPECT_EQ(engine::Debug::FilterLevel(), c.expected);
        // The line is expected even where Error was chosen, so the capture must also see lines
        // below the filter level.
        EXPECT_TRUE(capture.Contains(c.listed ? "Id Found Enabling All logs." : "Id not Found Disable All logs."));
    }
}

TEST_F(LumoRemoteConfigTest, MalformedDeviceListEndsThePassAfterTheKeysBeforeIt) {
    // The text is valid JSON but an object, not a list. The order that matters is the one in which
    // the fetch asks for keys: the switch before the list is already written when it throws.
    EXPECT_THROW(Fetch({{"Use_AppOpen_Ad", false}, {"deviceIds", "{\"not\": \"a list\"}"}, {"Intr_paus", true}}),
                 std::runtime_error);
    EXPECT_FALSE(LumoRemoteConfig::Use_AppOpen_Ad);
    EXPECT_FALSE(LumoRemoteConfig::Intr_paus) << "keys after the bad list keep their values";
}

TEST_F(LumoRemoteConfigTest, FetchedValuesOfTheWrongKindKeepTheCurrentValue) {
    // 1e12 is far above the largest int, 2147483647, so it must be refused before any conversion.
    Fetch({{"Use_AppOpen_Ad", "false"}, {"Rate_us_popup", "90"}, {"adDelayTime_sdk", 1e12},
           {"Inter_timer_ad", -0.5}, {"Intr_paus", 1}, {"deviceIds", nlohmann::json::array({"a", "b"})}});
    EXPECT_TRUE(LumoRemoteConfig::Use_AppOpen_Ad) << "a text is not a boolean";
    EXPECT_EQ(LumoRemoteConfig::Rate_us_popup, 60) << "a text is not a number";
    EXPECT_EQ(LumoRemoteConfig::adDelayTime_sdk, 10) << "beyond int";
    EXPECT_EQ(LumoRemoteConfig::timerAdDelay, 60) << "-0.5 cuts to 0, which is no time";
    EXPECT_FALSE(LumoRemoteConfig::Intr_paus) << "a number is not a boolean";
    // A real JSON array is accepted too, not only a text that holds one.
    EXPECT_EQ(LumoRemoteConfig::deviceIds, (std::vector<std::string>{"a", "b"}));
}

TEST_F(LumoRemoteConfigTest, ADeviceListHoldingAnythingButTextsIsMalformed) {
    // Three ways to fail: an array with a number in it, a text that does not parse, and valid JSON
    // that is a lone text.
    for (const char* list : {R"(["a", 3])", "not json", R"("a")"}) {
        SCOPED_TRACE(list);
        // The library's own parse error derives from std::exception and not from
        // std::runtime_error, so it would not pass here unconverted.
        EXPECT_THROW(Fetch({{"deviceIds", list}}), std::runtime_error);
    }
}
