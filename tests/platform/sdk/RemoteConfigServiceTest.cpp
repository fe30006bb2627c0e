// The remote-configuration stand-in on its own: value conversions, cache age, the throttle
// window and activation, against a real HTTP server on 127.0.0.1.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/MainThreadQueue.h"
#include "platform/net/HttpClient.h"
#include "platform/sdk/RemoteConfigService.h"
#include "support/LocalHttpServer.h"
#include "support/WaitFor.h"

namespace {

using engine::RemoteConfigService;
using engine::RemoteConfigValue;

// Tasks finish on the main-thread queue, which nobody else empties here, so each poll drains it;
// without that the wait would just run out. True means done and not successful: a failed fetch
// settles too, so tests ask for the outcome separately.
template <class T>
bool Settle(const engine::SdkTask<T>& task) {
    return testsupport::WaitFor([&] {
        engine::MainThreadQueue::Drain();
        return task.isDone();
    });
}

class RemoteConfigServiceTest : public ::testing::Test {
protected:
    std::atomic<bool> release_{false};  // outlives the server, which may still be answering
    testsupport::LocalHttpServer server_;
    void SetUp() override {
        // Covers a switch, a number, a string and a list. The keys are not in alphabetical order,
        // so the test on order would notice if they were sorted.
        server_.Answer(200, R"({"b": true, "n": 12.5, "s": "text", "list": ["x"]})");
        engine::RemoteConfigSettings settings;
        settings.source = server_.Url("/config");
        // Small enough for a test to reach the limit with a few fetches.
        settings.maxFetchesPerWindow = 3;
        RemoteConfigService::Configure(settings);
    }
    // Also runs after the test that shuts the service down itself, so a second Shutdown has to do
    // no harm.
    void TearDown() override { RemoteConfigService::Shutdown(); }
};

}  // namespace

TEST(RemoteConfigValueTest, ReadsNumbersAndSwitchesStrictly) {
    struct Row {
        const char* text;
        bool isNumber;
        double number;
        int isSwitch;  // -1: not a switch, else the value
    };
    // "1" and "0" count both as number and as switch, while "12" is only a number. Spaces around a
    // number are accepted but text after it is not. "nan", "inf", "0x10" and the overflowing
    // "1e999" are refused, although C's strtod would take the first three and return infinity for
    // the last.
    const Row rows[] = {
        {"12", true, 12, -1},     {"-3.5", true, -3.5, -1}, {" 1e3 ", true, 1000, -1}, {"1", true, 1, 1},
        {"0", true, 0, 0},        {"true", false, 0, 1},    {"OFF", false, 0, 0},      {"", false, 0, -1},
        {"12abc", false, 0, -1},  {"nan", false, 0, -1},    {"inf", false, 0, -1},     {"1e999", false, 0, -1},
        {"0x10", false, 0, -1},   {"yes", false, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const RemoteConfigValue v{row.text, row.text};
        if (row.isNumber) EXPECT_DOUBLE_EQ(v.DoubleValue(), row.number);
        else EXPECT_THROW(v.DoubleValue(), std::invalid_argument);
        // A text that is no switch must throw and not quietly read as false.
        if (row.isSwitch < 0) EXPECT_THROW(v.BooleanValue(), std::invalid_argument);
        else EXPECT_EQ(v.BooleanValue(), row.isSwitch == 1);
    }
}

TEST_F(RemoteConfigServiceTest, FetchedValuesWaitForActivationAndKeepTheServersOrder) {
    auto fetch = RemoteConfigService::FetchAsync();
    ASSERT_TRUE(Settle(fetch));
    // Settling only proves that the task ended; this tells success from failure.
    EXPECT_TRUE(fetch.IsCompleted());
    EXPECT_FALSE(RemoteConfigService::GetValue("b")) << "not active yet";
    auto activation = RemoteConfigService::ActivateAsync();
    ASSERT_TRUE(Settle(activation));
    // True says that fetched values were waiting and have now become the active ones.
    EXPECT_TRUE(activation.result());
    const auto values = RemoteConfigService::AllValues();
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0].first, "b");
    EXPECT_EQ(values[1].second.text, "12.5");
    EXPECT_EQ(values[2].second.text, "text") << "a string as it is";
    // The text form has no quotes and the JSON form keeps them, so a caller can tell the string
    // "12.5" from the number.
    EXPECT_EQ(values[2].second.json, "\"text\"");
    EXPECT_EQ(values[3].second.text, R"(["x"])");
    EXPECT_EQ(RemoteConfigService::Info().lastFetchStatus, engine::LastFetchStatus::Success);
}

TEST_F(RemoteConfigServiceTest, ACacheAgeAnswersFromTheLastFetchAndTooManyFetchesAreThrottled) {
    ASSERT_TRUE(Settle(RemoteConfigService::FetchAsync()));
    // The last fetch is moments old and so well within the allowed 3600 s. This call settles from
    // it and uses up none of the three fetches.
    ASSERT_TRUE(Settle(RemoteConfigService::FetchAsync(std::chrono::seconds(3600))));
    EXPECT_EQ(server_.RequestCount(), 1u) << "young enough: no request";
    // Without an age each call goes to the server: these two bring the count to 3, which is the
    // limit set in SetUp.
    ASSERT_TRUE(Settle(RemoteConfigService::FetchAsync()));
    ASSERT_TRUE(Settle(RemoteConfigService::FetchAsync()));
    EXPECT_EQ(server_.RequestCount(), 3u);
    auto throttled = RemoteConfigService::FetchAsync();  // the fourth in the window
    ASSERT_TRUE(Settle(throttled));
    // The refusal arrives as a failed task and not as one that never ends, and it is decided
    // locally: the server's count stays at 3.
    EXPECT_TRUE(throttled.IsFaulted());
    EXPECT_EQ(server_.RequestCount(), 3u);
    const auto info = RemoteConfigService::Info();
    EXPECT_EQ(info.lastFetchStatus, engine::LastFetchStatus::Failure);
    EXPECT_EQ(info.lastFetchFailureReason, engine::FetchFailureReason::Throttled);
    EXPECT_GT(info.throttledEndTime, std::chrono::system_clock::now());
}

TEST(HttpClientTest, RefusesOtherSchemesAndCapsTheAnswer) {
    // ValidateUrl returns the complaint as text, so an empty string means the address is accepted.
    // These checks send no request.
    EXPECT_FALSE(engine::HttpClient::ValidateUrl("file:///etc/passwd").empty());
    EXPECT_FALSE(engine::HttpClient::ValidateUrl("gopher://127.0.0.1/").empty());
    EXPECT_FALSE(engine::HttpClient::ValidateUrl("http://127.0.0.1/a b").empty());
    EXPECT_TRUE(engine::HttpClient::ValidateUrl("https://example.com/x").empty());
    testsupport::LocalHttpServer server;
    server.Answer(200, std::string(3000, 'x'), "text/plain");
    engine::HttpRequest request;
    request.url = server.Url("/big");
    // The body is 3000 bytes, three times the limit. The answer must then fail as a whole with an
    // empty body, so no caller mistakes a cut-off text for a complete one.
    request.maxBytes = 1000;
    const auto capped = engine::HttpClient::Perform(request);
    EXPECT_FALSE(capped.ok());
    EXPECT_TRUE(capped.body.empty());
    // The same request passes once the limit is above the size, so the limit was what stopped it
    // before.
    request.maxBytes = 4000;
    const auto whole = engine::HttpClient::Perform(request);
    EXPECT_TRUE(whole.ok());
    EXPECT_EQ(whole.body.size(), 3000u);
}

TEST_F(RemoteConfigServiceTest, ShuttingDownEndsAFetchInFlightAndDropsItsAnswer) {
    // Holds the answer back until the flag is set. The flag lives in the fixture because the
    // handler may still be looking at it after the test body has ended.
    server_.SetHandler([this](const httplib::Request&, httplib::Response& r) {
        while (!release_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        r.status = 200;
        r.set_content(R"({"b": true})", "application/json");
    });
    auto fetch = RemoteConfigService::FetchAsync();
    // Shutting down before the request has arrived would test a fetch that never started.
    ASSERT_TRUE(testsupport::WaitFor([&] { return server_.RequestCount() == 1; }));
    RemoteConfigService::Shutdown();  // returns although the server still holds its answer
    release_ = true;
    // Gives an answer that was queued despite the shutdown its chance to be delivered, so the next
    // check means something.
    engine::MainThreadQueue::Drain();
    // The task stays unfinished, so code that waits for it across a Shutdown needs a way out of
    // its own.
    EXPECT_FALSE(fetch.isDone()) << "an answer of the old configuration is never delivered";
    EXPECT_TRUE(RemoteConfigService::AllValues().empty());
}
