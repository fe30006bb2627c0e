/*
 * Exercises listener events, the queue that hands work to the main thread, and log filtering.
 * Ordinary events are driven from one thread, while the static event and the queue are used from
 * worker threads that are joined before results are checked. LogCapture records log lines so that
 * tests can count them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/MainThreadQueue.h"

using namespace engine;

TEST(EventTest, ThrowingListenerIsLoggedAndTheNextStillRuns) {
    LogCapture capture;
    Event<int> event;
    int seen = 0;
    event.AddListener([](int) { throw std::runtime_error("listener broke"); });
    event.AddListener([&](int v) { seen = v; });
    // The exception must be caught per listener: if it escaped Invoke, the second listener would
    // not run and seen would stay 0.
    event.Invoke(7);
    EXPECT_EQ(seen, 7);
    EXPECT_EQ(capture.Count(LogLevel::Error, "listener broke"), 1u);
}

TEST(EventTest, RemovingRunTimeListenersKeepsWiredOnes) {
    Event<> event;
    int wired = 0, runtime = 0;
    event.AddWiredListener([&] { ++wired; });
    ListenerId id = event.AddListener([&] { ++runtime; });
    event.AddListener([&] { ++runtime; });
    event.RemoveListener(id);
    event.Invoke();
    event.RemoveAllListeners();
    event.Invoke();
    // The wired listener runs in both calls. Of the run-time ones, the first is removed before any
    // call and the second runs once before the clear.
    EXPECT_EQ(wired, 2);
    EXPECT_EQ(runtime, 1);
}

TEST(EventTest, StaticEventAddAndRemoveFromEightThreadsLosesNothing) {
    StaticEvent<> event;
    std::atomic<int> calls{0};
    constexpr int threads = 8, perThread = 500;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            std::vector<ListenerId> mine;
            for (int i = 0; i < perThread; ++i) mine.push_back(event.AddListener([&] { ++calls; }));
            // Runs while other threads are still adding and removing, so how many listeners it
            // reaches depends on timing.
            event.Invoke();
            for (int i = 0; i < perThread / 2; ++i) event.RemoveListener(mine[static_cast<size_t>(i)]);
        });
    }
    for (auto& w : workers) w.join();
    // Each of 8 threads adds 500 and removes 250, leaving 2000.
    EXPECT_EQ(event.listenerCount(), static_cast<size_t>(threads * perThread / 2));
    // Drops the unpredictable counts from the concurrent calls, so that the final Invoke can be
    // checked exactly.
    calls = 0;
    event.Invoke();
    EXPECT_EQ(calls, threads * perThread / 2);
}

TEST(EventTest, MainThreadQueueRunsPostedWorkAtTheNextFrame) {
    Engine engine;
    int ran = 0;
    // Joining first guarantees the work is queued before the check that it has not run. The
    // counter needs no atomic, since only the frame's thread changes it.
    std::thread([&] { MainThreadQueue::Post([&] { ++ran; }); }).join();
    EXPECT_EQ(ran, 0);
    engine.Tick(0.016);
    EXPECT_EQ(ran, 1);
}

TEST(LogTest, FilterHidesInfoLinesWhileTheCaptureSinkSeesThem) {
    LogCapture capture;
    // The filter affects printing alone; the capture still receives the hidden info line.
    Debug::SetFilterLevel(LogLevel::Warning);
    testing::internal::CaptureStderr();
    Debug::Log("quiet line");
    Debug::LogWarning("loud line");
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.find("quiet line"), std::string::npos);
    EXPECT_NE(printed.find("loud line"), std::string::npos);
    EXPECT_EQ(capture.Count(LogLevel::Info, "quiet line"), 1u);
    LogLevel parsed;
    EXPECT_TRUE(ParseLogLevel("error", parsed));
    EXPECT_EQ(parsed, LogLevel::Error);
    EXPECT_FALSE(ParseLogLevel("loud", parsed));
}
