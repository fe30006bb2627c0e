#pragma once
// Sends the events of analytics.db to the configured address in batches, from a thread of its
// own. A batch's rows are deleted only once the server answered 2xx; on any other outcome the
// rows stay and the next try waits longer (doubling up to a cap). With no address nothing is
// ever sent. Each event carries its own id, so a server can drop a batch it already took when
// the answer was lost (the game killed mid-upload sends it again on its next start).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class AnalyticsEventStore;

struct AnalyticsUploadSettings {
    std::string url;                                  // empty: offline
    std::size_t batchSize = 50;                       // events per request
    std::chrono::milliseconds firstRetry{2000};       // wait after the first failure
    std::chrono::milliseconds maxRetry{300000};       // longest wait between tries
    std::chrono::milliseconds idleCheck{10000};       // look for new events at least this often
    std::chrono::milliseconds timeout{15000};         // one request
};

class AnalyticsUploader {
public:
    AnalyticsUploader(AnalyticsEventStore& store, AnalyticsUploadSettings settings);
    ~AnalyticsUploader();
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

    // Starts the thread (only with an address). Safe to call twice.
    void Start();
    // With a grace, first sends what is waiting until nothing is left, a try fails or the grace
    // runs out; then aborts a request in flight and joins the thread (the batch stays stored).
    void Stop(std::chrono::milliseconds grace = std::chrono::milliseconds(0));
    // New events are waiting: try now unless backing off.
    void Wake();

    int acceptedBatches() const { return accepted_.load(); }
    int failedBatches() const { return failed_.load(); }

private:
    enum class Outcome { Empty, Accepted, Failed };
    void Run();
    // One batch; `more` is set when the batch was full (others may wait behind it).
    Outcome UploadOnce(bool& more);

    AnalyticsEventStore& store_;
    AnalyticsUploadSettings settings_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    bool woken_ = false;
    bool draining_ = false;  // stopping soon: send what waits, then end
    bool done_ = false;
    std::atomic<bool> stopping_{false};
    std::atomic<int> accepted_{0};
    std::atomic<int> failed_{0};
};

}  // namespace engine
