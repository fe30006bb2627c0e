// The country gate against a real HTTP server on 127.0.0.1: each answer with the gate's state
// and its log line.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>

#include "ads/CountryChecker.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "support/LocalHttpServer.h"
#include "support/WaitFor.h"

namespace {

using CountryCheck::CountryChecker;
using engine::LogLevel;

// The gate is a static flag that outlives each test, so it is opened before and after. Within a
// test it carries over from one Check to the next unless the test resets it.
class CountryCheckerTest : public ::testing::Test {
protected:
    CountryCheckerTest() { CountryChecker::russiaCountry = false; }
    ~CountryCheckerTest() override { CountryChecker::russiaCountry = false; }

    // Creates a checker for `host` and runs frames until its answer is in.
    void Check(const std::string& host) {
        engine::GameObject* object = engine::GameObject::Create("CountryChecker");
        auto* checker = object->AddComponent<CountryChecker>();
        // The host is set after the component is added, which works because the request goes out
        // in a later Tick.
        checker->serviceHost = host;
        // The answer arrives in real time from another thread, so frames are run while polling.
        // The three texts cover an answer, a failed request and a lookup without an address. A
        // matching line left from an earlier Check would end the wait at once, so the log must be
        // cleared between two checks.
        ASSERT_TRUE(testsupport::WaitFor([&] {
            engine_.Tick(1.0 / 60.0);
            return log_.Contains("Current country: ") || log_.Contains("Error fetching country: ") ||
                   log_.Contains("Country lookup is off");
        }));
    }

    engine::Engine engine_;
    engine::LogCapture log_;
};

TEST_F(CountryCheckerTest, OnlyTheTrimmedExactAnswerRuClosesTheGate) {
    struct Case {
        int status;
        std::string body;
        bool gate;
        std::string line;  // a line the answer logs
        LogLevel level;
    };
    // Trimming makes " RU\n" equal to RU, but case counts, so "ru" leaves the gate open. In the
    // last row the error status outweighs a body that would otherwise close it.
    const Case cases[] = {
        {200, "RU", true, "Current country: RU", LogLevel::Info},
        {200, " RU\n", true, "Current country: RU", LogLevel::Info},
        {200, "ru", false, "My country is not Russia", LogLevel::Info},
        {200, "US", false, "My country is not Russia", LogLevel::Info},
        {200, "", false, "My country is not Russia", LogLevel::Info},
        {500, "RU", false, "Error fetching country: HTTP 500", LogLevel::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("answer \"" + c.body + "\" with status " + std::to_string(c.status));
        // An answer does not open the gate again, so without this the rows after the first two
        // would still find it closed.
        CountryChecker::russiaCountry = false;
        log_.Clear();
        testsupport::LocalHttpServer server;
        server.Answer(c.status, c.body, "text/plain");
        Check(server.Url(""));
        EXPECT_EQ(CountryChecker::russiaCountry, c.gate);
        EXPECT_EQ(log_.Count(c.level, c.line), 1u);
        // Each row has its own server, so one request here means one per checker. The assert also
        // guards the index below.
        ASSERT_EQ(server.RequestCount(), 1u);
        EXPECT_EQ(server.Requests()[0].method, "GET");
        EXPECT_EQ(server.Requests()[0].path, "/country");
    }
}

TEST_F(CountryCheckerTest, NoServerLeavesTheGateOpenWithAnErrorLine) {
    std::string url;
    {
        testsupport::LocalHttpServer gone;  // a port nobody listens on any more
        url = gone.Url("");
    }
    Check(url);
    EXPECT_FALSE(CountryChecker::russiaCountry);
    EXPECT_EQ(log_.Count(LogLevel::Error, "Error fetching country: "), 1u);
}

TEST_F(CountryCheckerTest, ALaterAnswerNeverOpensAClosedGate) {
    testsupport::LocalHttpServer server;
    server.Answer(200, "RU", "text/plain");
    Check(server.Url(""));
    ASSERT_TRUE(CountryChecker::russiaCountry);
    // Without this the second Check would match the first answer's line and return before the new
    // answer is in.
    log_.Clear();
    server.Answer(200, "DE", "text/plain");
    Check(server.Url("/"));  // a trailing slash on the host is not doubled
    EXPECT_TRUE(CountryChecker::russiaCountry);
    EXPECT_EQ(server.Requests().back().path, "/country");
}

TEST_F(CountryCheckerTest, NoHostIsOfflineAndADestroyedCheckerAbortsItsRequest) {
    Check("");
    EXPECT_EQ(log_.Count(LogLevel::Info, "Country lookup is off: no address is set"), 1u);
    EXPECT_FALSE(log_.Contains("Error fetching country"));

    // A server that never answers: destroying the checker ends the request at once.
    testsupport::LocalHttpServer server;
    // Atomic because the server's thread polls it while the test's thread sets it. The handler
    // gives up after 20 s, so a test that stops early does not leave it waiting for good.
    std::atomic<bool> release{false};
    server.SetHandler([&](const httplib::Request&, httplib::Response& r) {
        testsupport::WaitFor([&] { return release.load(); }, std::chrono::seconds(20));
        r.set_content("RU", "text/plain");
    });
    log_.Clear();
    engine::GameObject* object = engine::GameObject::Create("CountryChecker");
    object->AddComponent<CountryChecker>()->serviceHost = server.Url("");
    engine_.Tick(1.0 / 60.0);
    // Waiting until the server has the request makes sure the destroy hits one in flight and not
    // one still to be sent.
    ASSERT_TRUE(testsupport::WaitFor([&] { return server.RequestCount() == 1; }));
    engine::Destroy(object);
    engine_.Tick(1.0 / 60.0);  // the destroy joins the aborted request
    // Set only after the destroy has finished, so the abort cannot have depended on an answer.
    release = true;
    // Ten more frames give a late RU the chance to be handled. Neither the gate nor the log may
    // show it.
    for (int i = 0; i < 10; ++i) engine_.Tick(1.0 / 60.0);
    EXPECT_FALSE(CountryChecker::russiaCountry);
    EXPECT_FALSE(log_.Contains("Current country: "));
}

}  // namespace
