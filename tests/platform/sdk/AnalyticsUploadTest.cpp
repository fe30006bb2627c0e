// analytics.db and its upload against a real HTTP server on 127.0.0.1.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdk/AnalyticsBackend.h"
#include "platform/sdk/AnalyticsEventStore.h"
#include "platform/sdk/AnalyticsUploader.h"
#include "support/LocalHttpServer.h"
#include "support/ProcessRunner.h"
#include "support/WaitFor.h"

// POSIX leaves this declaration to the program. It is used to hand the current environment on to
// the child process.
extern char** environ;

namespace {

using engine::AnalyticsBackend;
using engine::AnalyticsEventStore;
using testsupport::LocalHttpServer;
using testsupport::WaitFor;

// Every event id the server has taken, in arrival order.
std::vector<std::string> ReceivedIds(const LocalHttpServer& server) {
    // Repeats are kept: the size of the list counts deliveries, and a set made from it counts
    // distinct events. Tests need both.
    std::vector<std::string> ids;
    for (const auto& r : server.Requests()) {
        // With exceptions switched off, a body that isn't JSON parses to a discarded value, which
        // is no object and so is passed over.
        auto body = nlohmann::json::parse(r.body, nullptr, false);
        if (!body.is_object() || !body.contains("events")) continue;
        for (const auto& e : body["events"]) ids.push_back(e["id"].get<std::string>());
    }
    return ids;
}

// Short waits let the retry tests finish quickly: the pause between tries starts at 20 ms and is
// capped at 80 ms. The batch size of 10 is part of the tests' arithmetic, so changing it changes
// the expected batch counts.
engine::AnalyticsUploadSettings Fast(const std::string& url) {
    engine::AnalyticsUploadSettings s;
    s.url = url;
    s.batchSize = 10;
    s.firstRetry = std::chrono::milliseconds(20);
    s.maxRetry = std::chrono::milliseconds(80);
    s.idleCheck = std::chrono::milliseconds(50);
    s.timeout = std::chrono::milliseconds(5000);
    return s;
}

// Writes straight to the store, so no uploader is told about it. Names start at Event_0 on each
// call, so events from two calls differ by id and not by name.
void Fill(AnalyticsEventStore& store, int count) {
    for (int i = 0; i < count; ++i) store.Append("backend", "Event_" + std::to_string(i), R"({"n":1})");
}

// Members are destroyed in reverse order: the server goes first, then the flag its handler may
// still be polling, and the folder last. A new member that a handler uses belongs above server_.
class AnalyticsUpload : public ::testing::Test {
protected:
    testsupport::TempFolder folder_;
    std::atomic<bool> release_{false};  // outlives the server, which may still be answering
    LocalHttpServer server_;
    void TearDown() override {
        release_ = true;  // a test that stopped early must not leave the server's handler waiting
        // Runs after every test, including those that never configured the backend or have shut it
        // down already, so Shutdown has to accept both.
        AnalyticsBackend::Shutdown();
    }
};

}  // namespace

TEST_F(AnalyticsUpload, EventsKeepTheirOrderAndParametersAcrossARestart) {
    {
        // The inner block closes the first store, so what the second one returns has come from
        // disk.
        auto store = AnalyticsEventStore::Open(folder_.path);
        ASSERT_TRUE(store->IsPersistent());
        store->Append("backend", "MainMenu", "{}");
        store->Append("backend", "ad_impression", R"({"ad_platform":"m","value":0.25,"currency":"USD"})");
    }
    auto store = AnalyticsEventStore::Open(folder_.path);
    auto events = store->Oldest(10);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "MainMenu");
    // Compared as text: the parameters must come back character for character, with their keys in
    // the order they were written.
    EXPECT_EQ(events[1].params, R"({"ad_platform":"m","value":0.25,"currency":"USD"})");
    EXPECT_NE(events[0].eventId, events[1].eventId);
}

TEST_F(AnalyticsUpload, ADamagedFileIsMovedAsideAndANewOneStarts) {
    std::ofstream(folder_.path / "analytics.db") << "this is not a database, just some text that fills a page";
    auto store = AnalyticsEventStore::Open(folder_.path);
    // A store that gave up on the disk and kept its events in memory would not pass here.
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(store->Append("backend", "MainMenu", "{}"));
    int aside = 0;
    for (const auto& f : std::filesystem::directory_iterator(folder_.path)) {
        // Adds 1 for each name that begins with this prefix, whatever follows it. The new
        // analytics.db is not counted.
        aside += f.path().filename().string().find("analytics.db.corrupt") == 0;
    }
    EXPECT_EQ(aside, 1);
}

TEST_F(AnalyticsUpload, AnAcceptingServerGetsEveryEventOnceAndTheFileEmpties) {
    server_.Answer(200, "{}");
    auto store = AnalyticsEventStore::Open(folder_.path);
    Fill(*store, 25);
    std::set<std::string> stored;
    // The ids are noted first, because accepted events are deleted from the store.
    for (const auto& e : store->Oldest(100)) stored.insert(e.eventId);
    engine::AnalyticsUploader uploader(*store, Fast(server_.Url("/events")));
    uploader.Start();
    // An event leaves the store once its batch was accepted, so an empty store is the sign that
    // the upload is done.
    ASSERT_TRUE(WaitFor([&] { return store->Count() == 0; }));
    uploader.Stop();
    const auto ids = ReceivedIds(server_);
    // The list is measured and not the set, because a set would hide an event that was sent twice.
    EXPECT_EQ(ids.size(), 25u) << "each event once";
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()), stored);
    // 25 events in batches of 10 make 10 + 10 + 5, so three.
    EXPECT_EQ(uploader.acceptedBatches(), 3);
}

TEST_F(AnalyticsUpload, AFailingServerLosesNothingAndGetsItAllAfterRecovery) {
    // Atomic because the handler runs on a server thread. The count goes up before the comparison,
    // so requests 1 to 4 get 500 and the fifth is the first to get 200.
    std::atomic<int> answered{0};
    server_.SetHandler([&](const httplib::Request&, httplib::Response& r) {
        r.status = ++answered <= 4 ? 500 : 200;  // down for four tries
    });
    auto store = AnalyticsEventStore::Open(folder_.path);
    Fill(*store, 12);
    engine::AnalyticsUploader uploader(*store, Fast(server_.Url("/events")));
    uploader.Start();
    ASSERT_TRUE(WaitFor([&] { return store->Count() == 0; }));
    uploader.Stop();
    // Counts tries and not different batches: the same ten events failed four times.
    EXPECT_EQ(uploader.failedBatches(), 4);
    const auto ids = ReceivedIds(server_);
    // The refused tries carried the first batch; after recovery every event arrived.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 12u);
}

TEST_F(AnalyticsUpload, NothingIsSentWithoutAnAddressOrWithAnUnusableOne) {
    server_.Answer(200, "{}");
    for (const std::string& url : {std::string(), std::string("ftp://127.0.0.1/events"), std::string("file:///tmp/x")}) {
        engine::AnalyticsBackendSettings settings;
        settings.dataFolder = folder_.path;
        settings.upload = Fast(url);
        AnalyticsBackend::Configure(settings);
        AnalyticsBackend::LogEvent("MainMenu");
        // Twice the idle check of 50 ms, so an uploader that wrongly accepted the address would
        // have had time to send something.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Closes the store, so that the next round can configure the backend on the same folder.
        AnalyticsBackend::Shutdown();
    }
    EXPECT_EQ(server_.RequestCount(), 0u);
    // All three rounds used one folder and logged one event each.
    EXPECT_EQ(AnalyticsEventStore::Open(folder_.path)->Count(), 3u) << "kept for a later upload";
}

TEST_F(AnalyticsUpload, ConsentDeniedForAnalyticsStorageKeepsNothingAndForAdDataNoRevenue) {
    engine::AnalyticsBackendSettings settings;
    settings.dataFolder = folder_.path;
    AnalyticsBackend::Configure(settings);
    using engine::ConsentStatus;
    using engine::ConsentType;
    // This call sets all four types; the later one names a single type.
    AnalyticsBackend::SetConsent({{ConsentType::AdUserData, ConsentStatus::Denied},
                                  {ConsentType::AnalyticsStorage, ConsentStatus::Granted},
                                  {ConsentType::AdPersonalization, ConsentStatus::Granted},
                                  {ConsentType::AdStorage, ConsentStatus::Denied}});
    AnalyticsBackend::LogEvent("MainMenu");
    AnalyticsBackend::LogEvent("ad_impression", {{"ad_unit_name", std::string("u")}, {"value", 0.1}});
    AnalyticsBackend::SetConsent({{ConsentType::AnalyticsStorage, ConsentStatus::Denied}});
    AnalyticsBackend::LogEvent("Tutorial_Start");
    auto events = AnalyticsBackend::Store().Oldest(10);
    // Three events were logged. The impression is dropped because of the denied ad consent and
    // Tutorial_Start because storage is denied by then. MainMenu was stored earlier and stays:
    // denying consent does not delete it.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "MainMenu");
    const auto consents = AnalyticsBackend::Store().Consents();
    // One record for each SetConsent call, kept even when the call denies analytics storage. The
    // first record lists its types in the order they were passed.
    ASSERT_EQ(consents.size(), 2u);
    EXPECT_EQ(consents[0], R"({"ad_user_data":"denied","analytics_storage":"granted","ad_personalization":"granted","ad_storage":"denied"})");
}

// The child of the next test: uploads the folder's events until it is killed.
TEST(AnalyticsUploadChild, UploadUntilKilled) {
    // In a normal run of the whole suite neither variable is set and the test skips. With both set
    // it never returns, so it must only be started by a parent that kills it.
    const char* folder = std::getenv("BIKE_UPLOAD_CHILD_FOLDER");
    const char* url = std::getenv("BIKE_UPLOAD_CHILD_URL");
    if (!folder || !url) GTEST_SKIP() << "only run as the child of KilledMidUploadLosesNoEvent";
    auto store = AnalyticsEventStore::Open(folder);
    engine::AnalyticsUploader uploader(*store, Fast(url));
    uploader.Start();
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

TEST_F(AnalyticsUpload, KilledMidUploadLosesNoEvent) {
    {
        // Closed again before the child starts, so that the child alone has the store open while
        // it uploads.
        auto store = AnalyticsEventStore::Open(folder_.path);
        Fill(*store, 30);
    }
    // The server takes the first batch but holds its answer until the uploader has been killed.
    std::mutex mutex;
    std::condition_variable cv;
    bool killed = false;
    std::atomic<int> arrived{0};
    server_.SetHandler([&](const httplib::Request&, httplib::Response& r) {
        // Counted before the wait, so the parent can see that the request has arrived while its
        // answer is still held back.
        ++arrived;
        std::unique_lock lock(mutex);
        // The condition covers both orders: a handler that gets here after the notification finds
        // killed already true and doesn't wait.
        cv.wait(lock, [&] { return killed; });
        r.status = 200;
    });
    // Linux only: the link leads to the running test binary, which is started a second time as the
    // child.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter = "--gtest_filter=AnalyticsUploadChild.UploadUntilKilled";
    const std::string folderEnv = "BIKE_UPLOAD_CHILD_FOLDER=" + folder_.path.string();
    const std::string urlEnv = "BIKE_UPLOAD_CHILD_URL=" + server_.Url("/events");
    // posix_spawn wants arrays of plain char pointers that end in null. The pointers lead into the
    // strings above, which therefore have to live until the call is made.
    std::vector<char*> argv = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), nullptr};
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(const_cast<char*>(folderEnv.c_str()));
    envp.push_back(const_cast<char*>(urlEnv.c_str()));
    envp.push_back(nullptr);
    // The server's threads are already running. A spawned process begins from a clean image,
    // whereas a bare fork would copy just the calling thread along with whatever locks the others
    // held.
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
    // At this point the first batch is sent but unanswered, which is the moment the kill has to
    // hit.
    ASSERT_TRUE(WaitFor([&] { return arrived.load() == 1; }));
    ::kill(child, SIGKILL);
    // Waiting collects the child and makes sure it is gone before its store is opened here.
    int status = 0;
    ::waitpid(child, &status, 0);
    {
        std::lock_guard lock(mutex);
        // Set under the mutex, or a handler between its check and its sleep could miss the
        // notification.
        killed = true;
    }
    cv.notify_all();
    // The server may have taken the first batch, but the game never heard so: it is all still here.
    EXPECT_EQ(AnalyticsEventStore::Open(folder_.path)->Count(), 30u);

    // The next start sends everything; the server recognises the repeated batch by its ids.
    server_.Answer(200, "{}");
    auto store = AnalyticsEventStore::Open(folder_.path);
    engine::AnalyticsUploader uploader(*store, Fast(server_.Url("/events")));
    uploader.Start();
    ASSERT_TRUE(WaitFor([&] { return store->Count() == 0; }));
    uploader.Stop();
    const auto ids = ReceivedIds(server_);
    // The first ten ids arrived twice, before the kill and after it, so 40 came in and 30 are
    // distinct.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 30u);
}

TEST_F(AnalyticsUpload, StoppingWithAGraceSendsWhatWaitsButNeverHangsOnADeadServer) {
    server_.Answer(200, "{}");
    auto store = AnalyticsEventStore::Open(folder_.path);
    auto settings = Fast(server_.Url("/events"));
    // With a check only once a minute, rows added after the start can't go out in time through the
    // idle check.
    settings.idleCheck = std::chrono::milliseconds(60000);  // only the stop makes it look again
    {
        engine::AnalyticsUploader uploader(*store, settings);
        uploader.Start();
        Fill(*store, 15);  // appended behind the uploader's back: no wake
        uploader.Stop(std::chrono::milliseconds(5000));
    }
    EXPECT_EQ(store->Count(), 0u) << "sent on the way out";

    // The handler may still run when the test body has ended, so it uses the fixture's flag and no
    // local variable.
    server_.SetHandler([this](const httplib::Request&, httplib::Response& r) {
        while (!release_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        r.status = 200;
    });
    Fill(*store, 3);
    // The first half of the test has already made requests, so only a count above this one shows
    // that the new uploader is waiting for an answer.
    const auto requestsBefore = server_.RequestCount();
    engine::AnalyticsUploader hanging(*store, settings);
    hanging.Start();
    ASSERT_TRUE(WaitFor([&] { return server_.RequestCount() > requestsBefore; }));
    // The grace of 50 ms is far below the request timeout of 5000 ms, so Stop has to break off the
    // request and not sit it out.
    hanging.Stop(std::chrono::milliseconds(50));  // returns although the server never answers
    // Checked before the server answers: an answer after the stop may rightly delete the rows.
    EXPECT_EQ(store->Count(), 3u);
    release_ = true;
}
