// Remote configuration against a real HTTP server on 127.0.0.1: the fetch, activation and copy
// into the records and the holder, the outcomes of a fetch, and a table of bad answers that each
// leave every value at its default with one warning while frames go on.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "services/DeviceSettingsLink.h"
#include "support/LocalHttpServer.h"
#include "support/ProcessRunner.h"
#include "ServicesFixture.h"

namespace {

using services::LumoRemoteConfig;
using testsupport::LocalHttpServer;
using Level = engine::LogLevel;

// Device settings as the device gating would hold them once it applied its policy.
class FakeDeviceSettings : public services::DeviceSettingsLink {
public:
    // Public fields, so a test can change them between adding this component and adding the
    // manager, as the empty-record test does with the device text.
    bool has = true;
    std::string device = R"({"deviceJson":{"lowRam":2048}})";
    std::string lowEnd = R"({"deviceModels":["A","B"]})";
    bool HasAdsSettings() const override { return has; }
    std::string DeviceSettingsJson() const override { return device; }
    std::string LowEndDevicesJson() const override { return lowEnd; }
};

// A test calls UseSource, then Started, then FetchAndSettle, and reads the outcome from the static
// fields of LumoRemoteConfig. The base fixture resets those fields before and after each test, so
// no value carries over from one to the next.
class RemoteConfig : public servicestest::ServicesFixture {
protected:
    LocalHttpServer server_;
    // Goes up once for each OnRemoteConfigInitialized event. It adds up over several fetches, so a
    // test that fetches twice expects 2, and the table of bad answers sets it back for each row.
    int initialized_ = 0;

    void UseSource(const std::string& source, std::chrono::milliseconds timeout = std::chrono::milliseconds(2000)) {
        engine::RemoteConfigSettings settings;
        settings.source = source;
        settings.timeout = timeout;
        // The table of bad answers is built around this cap: its padded body must be larger than
        // 4096 bytes and its deeply nested one smaller.
        settings.maxBytes = 4096;
        engine::RemoteConfigService::Configure(settings);
    }
    // Does the work of StartManager, and adds the optional device settings and the event counter.
    // Everything is attached before Tick runs the manager's first frame, because the records are
    // already expected in remote_Data when this returns.
    Manager& Started(bool withDeviceSettings = false) {
        engine::GameObject* object = engine::GameObject::Create("AdController");
        controller_ = object->AddComponent<servicestest::FakeAdController>();
        services::AdControllerLink::instance = controller_;
        if (withDeviceSettings) settings_ = object->AddComponent<FakeDeviceSettings>();
        manager_ = object->AddComponent<Manager>();
        manager_->adController = controller_;
        manager_->OnRemoteConfigInitialized.AddListener([this] { ++initialized_; });
        Tick();
        return *manager_;
    }
    // Fetches and ticks frames until the fetch has been handled (the frames never wait on it).
    void FetchAndSettle(int extraFrames = 3) {
        manager_->FetchFireBase();
        // Running into this limit reports nothing by itself. The loop just ends, and the caller's
        // own checks then fail on the missing values.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // A fetch that is not pending at the first look, such as a throttled one, skips the loop
        // and gets only the extra frames.
        while (engine::RemoteConfigService::Info().lastFetchStatus == engine::LastFetchStatus::Pending &&
               std::chrono::steady_clock::now() < limit) {
            Tick();
            // Frames advance game time only, so this short real pause is what gives the server's
            // thread time to answer.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The status can leave Pending before the manager has acted on the result, so a few more
        // frames run before the caller checks anything.
        Tick(extraFrames);
    }
    // Covers the field behind every key the bad answers use, so a value that slips through shows
    // up here: a served Intr_paus of true would break the last line. A new key in that table needs
    // its field checked here too.
    static void ExpectAllDefaults() {
        EXPECT_TRUE(LumoRemoteConfig::Use_AppOpen_Ad);
        EXPECT_EQ(LumoRemoteConfig::Rate_us_popup, 60);
        EXPECT_EQ(LumoRemoteConfig::adDelayTime_sdk, 10);
        EXPECT_TRUE(LumoRemoteConfig::deviceIds.empty());
        EXPECT_EQ(LumoRemoteConfig::timerAdDelay, 60);
        EXPECT_TRUE(LumoRemoteConfig::ModeSelectionInter);
        EXPECT_TRUE(LumoRemoteConfig::TrackCrashInter);
        EXPECT_TRUE(LumoRemoteConfig::CityCrashInter);
        EXPECT_TRUE(LumoRemoteConfig::UnlockBikeInter);
        EXPECT_FALSE(LumoRemoteConfig::Show_Im_city_mod1);
        EXPECT_FALSE(LumoRemoteConfig::Show_Im_trck_modleft3);
        EXPECT_TRUE(LumoRemoteConfig::Can_Tutorial_Crash);
        EXPECT_FALSE(LumoRemoteConfig::remove_ads_panel);
        EXPECT_FALSE(LumoRemoteConfig::Intr_paus);
    }

    // Stays null unless Started is called with true.
    FakeDeviceSettings* settings_ = nullptr;
};

}  // namespace

// Follows one good answer all the way. Inter_timer_ad lands in timerAdDelay, where 30 replaces the
// default 60, and 90.7 becomes 90, where rounding would give 91.
TEST_F(RemoteConfig, ServedValuesReachTheHolderInOrderAndTheAdController) {
    server_.Answer(200, R"({"Inter_timer_ad": 30, "remove_ads_panel": true, "Rate_us_popup": 90.7,
                            "Intr_paus": true, "Device_Settings": {"a": 1}})");
    UseSource(server_.Url("/config"));
    engine::LogCapture log;
    Started();
    FetchAndSettle();
    EXPECT_EQ(LumoRemoteConfig::timerAdDelay, 30);
    EXPECT_TRUE(LumoRemoteConfig::remove_ads_panel);
    EXPECT_EQ(LumoRemoteConfig::Rate_us_popup, 90) << "a fraction is cut off";
    EXPECT_TRUE(LumoRemoteConfig::Intr_paus);
    EXPECT_TRUE(LumoRemoteConfig::Use_AppOpen_Ad) << "keys the server lacks keep their defaults";
    EXPECT_EQ(initialized_, 1);
    // An ASSERT, because the loop below indexes the first map and must not run without one.
    ASSERT_EQ(controller_->fetched.size(), 1u);
    std::vector<std::string> keys;
    for (const auto& [k, v] : controller_->fetched[0]) keys.push_back(k);
    // The order is not alphabetical, so a map that sorted its keys would put Device_Settings first
    // and fail here.
    EXPECT_EQ(keys, (std::vector<std::string>{"Inter_timer_ad", "remove_ads_panel", "Rate_us_popup", "Intr_paus",
                                              "Device_Settings"}))
        << "in the server's order";
    EXPECT_EQ(log.Count(Level::Info, "Fetch completed successfully!"), 1u);
    EXPECT_EQ(log.Count(Level::Info, "Remote data loaded and ready (last fetch time "), 1u);
    EXPECT_EQ(log.Count(Level::Info, "Custom Firebase Fetched"), 1u);
    EXPECT_EQ(log.Count(Level::Warning, ""), 0u);
}

// The second answer holds only Im_city_mod2. The timer must stay at 45 and not fall back to 60,
// which shows that a fetch writes just the keys it received and does not reset the holder first.
TEST_F(RemoteConfig, ALaterFetchWithoutAKeyKeepsTheEarlierValue) {
    server_.Answer(200, R"({"Intr_paus": true, "Inter_timer_ad": 45})");
    UseSource(server_.Url("/config"));
    Started();
    FetchAndSettle();
    server_.Answer(200, R"({"Im_city_mod2": true})");
    FetchAndSettle();
    EXPECT_TRUE(LumoRemoteConfig::Intr_paus);
    EXPECT_EQ(LumoRemoteConfig::timerAdDelay, 45);
    EXPECT_TRUE(LumoRemoteConfig::Show_Im_city_mod2);
    EXPECT_EQ(initialized_, 2);
}

// One record is served as a string that contains JSON and the other as a plain object, and both
// must end up as JSON text. The object loses its space on the way: {"deviceModels": ["C"]} is
// stored as {"deviceModels":["C"]}.
TEST_F(RemoteConfig, TheDeviceSettingsRecordsArriveAsJson) {
    server_.Answer(200, R"({"Device_Settings": "{\"deviceJson\":{\"lowRam\":1024}}", "LowEndDevices": {"deviceModels": ["C"]}})");
    UseSource(server_.Url("/config"));
    engine::LogCapture log;
    Manager& manager = Started(true);
    // Both records exist before any fetch, filled from the fake's own texts; the log line below
    // still shows lowRam 2048, and the fetch then brings 1024.
    ASSERT_EQ(manager.remote_Data.size(), 2u);
    EXPECT_EQ(log.Count(Level::Info, "Defaul Device Json Settings {\"deviceJson\":{\"lowRam\":2048}}"), 1u);
    EXPECT_EQ(log.Count(Level::Info, "Defaul Low End Json Settings "), 1u);
    FetchAndSettle();
    EXPECT_EQ(manager.remote_adsSettings->DefaultValue_Json, R"({"deviceJson":{"lowRam":1024}})");
    // The fetched text has to reach the device settings component as well as the record.
    EXPECT_EQ(settings_->deviceSettingsJson, R"({"deviceJson":{"lowRam":1024}})");
    EXPECT_EQ(manager.remote_LowEndDevices->DefaultValue_Json, R"({"deviceModels":["C"]})");
    EXPECT_EQ(log.Count(Level::Info, "Low End Devices Ads Settings Fetched Sucessfully Data: "), 1u);
}

TEST_F(RemoteConfig, RecordsAreRegisteredOnlyWithDeviceSettingsAndAnEmptyOneStaysOut) {
    {
        // The inner scope ends this capture before the next one opens, so each manager's messages
        // are counted apart.
        engine::LogCapture log;
        // Instance is static and the fixture's own code does not clear it, so it is emptied before
        // a new manager starts.
        Manager::Instance = nullptr;
        Manager& manager = Started(false);
        EXPECT_TRUE(manager.remote_Data.empty());
        EXPECT_FALSE(log.Contains("Json"));
        engine::Destroy(&manager.gameObject());
        // One more frame lets the engine finish any removal it left for later, before a second
        // object with the same name is created.
        Tick();
    }
    engine::LogCapture log;
    // Built by hand because Started runs the first frame itself, which would leave no moment to
    // blank the device text before the records are registered.
    engine::GameObject* object = engine::GameObject::Create("AdController");
    auto* settings = object->AddComponent<FakeDeviceSettings>();
    settings->device = "";
    auto* manager = object->AddComponent<Manager>();
    Tick();
    ASSERT_EQ(manager->remote_Data.size(), 1u);
    EXPECT_EQ(manager->remote_Data[0]->name, "LowEndDevices");
    EXPECT_EQ(log.Count(Level::Error, "Json Devices Formatting Failed"), 1u);
}

// A record takes a key when its own name contains that key, so Device_Settings is also fed by
// Settings. Numbers are cut toward zero: 12.9 gives 12 and -3.5 gives -3, where rounding down
// would give -4.
TEST_F(RemoteConfig, RecordsTakeTypedValuesFromEveryKeyTheirNameHolds) {
    server_.Answer(200, R"({"Speed": 12.9, "Settings": "x", "Tilt": -3.5, "Flag": "true", "Title": "hello"})");
    UseSource(server_.Url("/config"));
    Manager& manager = Started();
    // Records go in after Started, which registers none without device settings, and before the
    // fetch that fills them. The shared pointer lets the test read the same object the manager
    // updates.
    auto add = [&](const char* name, services::FirebaseRemoteData::DataType type) {
        auto r = std::make_shared<services::FirebaseRemoteData>();
        r->name = name;
        r->type = type;
        manager.remote_Data.push_back(r);
        return r;
    };
    using T = services::FirebaseRemoteData::DataType;
    auto speed = add("Speed", T::NUMBER);
    auto tilt = add("Tilt", T::NUMBER);
    auto flag = add("Flag", T::BOOLEAN);
    auto title = add("Title", T::STRING);
    auto both = add("Device_Settings", T::JSON);  // also takes "Settings"
    int raised = 0;
    both->onFetched.AddListener([&](services::FirebaseRemoteData&) { ++raised; });
    FetchAndSettle();
    EXPECT_EQ(speed->DefaultValue_Number, 12);
    EXPECT_EQ(tilt->DefaultValue_Number, -3);
    EXPECT_TRUE(flag->DefaultValue_Boolean);
    EXPECT_EQ(title->DefaultValue_String, "hello");
    // The text is no JSON object, yet the record takes it as it came; a listener of a JSON record
    // cannot count on getting one.
    EXPECT_EQ(both->DefaultValue_Json, "x");
    EXPECT_EQ(raised, 1);
}

// A throttled fetch counts as handled: the event is raised and the values stay at their defaults.
// The 120 seconds far outlast the test, so the second fetch falls inside them.
TEST_F(RemoteConfig, AThrottledFetchSaysUntilWhenAndStillRaisesTheEvent) {
    server_.SetHandler([](const httplib::Request&, httplib::Response& r) {
        r.status = 429;
        r.set_header("Retry-After", "120");
    });
    UseSource(server_.Url("/config"));
    engine::LogCapture log;
    Started();
    FetchAndSettle();
    // Only the start of the time is matched, since the rest depends on when the test runs.
    EXPECT_EQ(log.Count(Level::Info, "Fetch throttled until 20"), 1u);
    EXPECT_EQ(initialized_, 1);
    // Remembered instead of assumed to be 1, because the point is only that the second fetch adds
    // no request.
    const std::size_t asked = server_.RequestCount();
    FetchAndSettle();  // still inside the throttle: the server is not asked again
    EXPECT_EQ(server_.RequestCount(), asked);
    EXPECT_EQ(log.Count(Level::Info, "Fetch throttled until 20"), 2u);
    ExpectAllDefaults();
}

TEST_F(RemoteConfig, AFetchInFlightKeepsEveryFrameGoingAndASecondCallIsPending) {
    // Atomic because the server's thread polls it while the test's thread sets it. The handler
    // holds it by reference, so the checks before the release must stay EXPECT: an ASSERT would
    // leave the test with the handler still waiting on a local that is gone.
    std::atomic<bool> release{false};
    server_.SetHandler([&](const httplib::Request&, httplib::Response& r) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        r.status = 200;
        r.set_content(R"({"Intr_paus": true})", "application/json");
    });
    // Ten seconds instead of the usual two, so that the held answer does not turn into a time-out.
    UseSource(server_.Url("/config"), std::chrono::milliseconds(10000));
    engine::LogCapture log;
    Started();
    manager_->FetchFireBase();
    const long frame = engine::Time::frameCount();
    // If a frame waited for the answer, the test would never get as far as releasing it.
    Tick(30);  // the server holds its answer all along
    EXPECT_EQ(engine::Time::frameCount(), frame + 30);
    manager_->FetchFireBase();
    Tick(2);
    EXPECT_EQ(log.Count(Level::Info, "Latest Fetch call still pending."), 1u);
    EXPECT_FALSE(LumoRemoteConfig::Intr_paus);
    release = true;
    // This calls FetchFireBase once more. Whether the first fetch is still pending or already
    // done, the value arrives, because the handler now answers at once.
    FetchAndSettle();
    EXPECT_TRUE(LumoRemoteConfig::Intr_paus);
}

TEST_F(RemoteConfig, AFileSourceServesTheSameWay) {
    testsupport::TempFolder folder;
    folder.Write("remote.json", R"({"Intr_slct_mod": false, "adDelayTime_sdk": 25})");
    // Set up without UseSource, which has no base folder to give; the file's name is resolved
    // against the temporary folder. Both served values differ from the defaults, true and 10.
    engine::RemoteConfigSettings settings;
    settings.source = "file://remote.json";
    settings.baseFolder = folder.path;
    engine::RemoteConfigService::Configure(settings);
    Started();
    FetchAndSettle();
    EXPECT_FALSE(LumoRemoteConfig::ModeSelectionInter);
    EXPECT_EQ(LumoRemoteConfig::adDelayTime_sdk, 25);
}

TEST_F(RemoteConfig, BadAnswersLeaveEveryValueAtItsDefaultWithOneWarning) {
    struct Row {
        const char* what;
        int status;            // 0: nobody listens on the port
        std::string body;
        int delayMs = 0;       // the answer comes after the client's time-out
        // False for the device list rows: they too leave the defaults and one warning, but the
        // event is not raised.
        bool raisesEvent = true;
    };
    // Spaces are legal in JSON, so only the size, over 5000 bytes against a cap of 4096, can
    // reject that body. The nested body is about 3015 bytes and passes the size cap, which leaves
    // its depth as the reason.
    const std::string big(5000, ' ');
    // Well-formed bodies carry a value unlike the default, so a wrongly accepted one is noticed.
    // The 500 row has a good body, so the status alone must reject it, and 3000000000 is above
    // 2147483647, the largest signed 32-bit number.
    const Row rows[] = {
        {"server down", 0, ""},
        {"time-out", 200, R"({"Intr_paus": true})", 2500},
        {"500", 500, R"({"Intr_paus": true})"},
        {"404", 404, ""},
        {"redirect not followed", 302, ""},
        {"empty body", 200, ""},
        {"malformed JSON", 200, R"({"Intr_paus": tr)"},
        {"an HTML page", 200, "<html><body>hello</body></html>"},
        {"a list, not an object", 200, R"([1, 2, 3])"},
        {"a bare string", 200, R"("Intr_paus")"},
        {"larger than the cap", 200, "{\"Intr_paus\": true" + big + "}"},
        {"nested past the cap", 200, "{\"Intr_paus\": " + std::string(1500, '[') + std::string(1500, ']') + "}"},
        {"switch as a word", 200, R"({"Intr_paus": "yes"})"},
        {"switch as a number", 200, R"({"Use_AppOpen_Ad": 0})"},
        {"switch as null", 200, R"({"remove_ads_panel": null})"},
        {"time as a word", 200, R"({"Rate_us_popup": "ninety"})"},
        {"negative time", 200, R"({"Inter_timer_ad": -30})"},
        {"zero time", 200, R"({"Rate_us_popup": 0})"},
        {"NaN", 200, R"({"adDelayTime_sdk": "NaN"})"},
        {"infinity as text", 200, R"({"adDelayTime_sdk": "-Infinity"})"},
        {"a huge number", 200, R"({"adDelayTime_sdk": 1e300})"},
        {"beyond 32 bits", 200, R"({"Inter_timer_ad": 3000000000})"},
        {"time as an object", 200, R"({"Inter_timer_ad": {"s": 30}})"},
        {"device list of an object", 200, R"({"deviceIds": "{\"id\": \"x\"}"})", 0, false},
        {"device list of numbers", 200, R"({"deviceIds": "[1, 2]"})", 0, false},
        {"device list as a number", 200, R"({"deviceIds": 5})", 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The holder is static, so without this a value let through by one row would also fail the
        // rows after it.
        LumoRemoteConfig::ResetToDefaults();
        // Stays empty for the row with status 0. Otherwise each row has its own server, which is
        // stopped and joined before the next row begins.
        std::unique_ptr<LocalHttpServer> server;
        std::string url = "http://127.0.0.1:9/config";  // the discard port: nobody answers
        if (row.status != 0) {
            server = std::make_unique<LocalHttpServer>();
            server->SetHandler([&row](const httplib::Request&, httplib::Response& r) {
                if (row.delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(row.delayMs));
                r.status = row.status;
                if (row.status == 302) r.set_header("Location", "http://127.0.0.1:9/elsewhere");
                r.set_content(row.body, "application/json");
            });
            url = server->Url("/config");
        }
        // Shorter than the 2500 ms delay of the time-out row, so the client gives up first.
        UseSource(url, std::chrono::milliseconds(1500));
        Manager::Instance = nullptr;
        initialized_ = 0;
        Started();
        // Opened after Started, unlike in the first test, so that only messages from the fetch are
        // counted.
        engine::LogCapture log;
        FetchAndSettle();
        ExpectAllDefaults();
        EXPECT_EQ(log.Count(Level::Warning, ""), 1u);
        EXPECT_EQ(log.Count(Level::Error, ""), 0u);
        EXPECT_EQ(initialized_, row.raisesEvent ? 1 : 0);
        // Every manager made by Started has a listener that raises the same counter, so the old
        // one must go before the next row fetches.
        engine::Destroy(&manager_->gameObject());
        Tick();
    }
}
