/*
 * Sends stored events to an HTTP server in batches from a thread of its own. Run loops over
 * UploadOnce, which deletes rows only after the server has accepted them, then goes on at once,
 * idles or backs off. Wake ends an idle wait; Stop lets the loop drain the store for the grace
 * period, then cancels and joins. While the thread runs, draining_, woken_ and done_ are shared
 * under mutex_; stopping_ is also read without it.
 */
#include "platform/sdk/AnalyticsUploader.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/net/HttpClient.h"
#include "platform/sdk/AnalyticsEventStore.h"

namespace engine {

AnalyticsUploader::AnalyticsUploader(AnalyticsEventStore& store, AnalyticsUploadSettings settings)
    : store_(store), settings_(std::move(settings)) {}

AnalyticsUploader::~AnalyticsUploader() { Stop(); }

void AnalyticsUploader::Start() {
    if (settings_.url.empty() || thread_.joinable()) return;
    if (std::string why = HttpClient::ValidateUrl(settings_.url); !why.empty()) {
        Debug::LogWarning(fmt::format("analytics upload is off: {}", why));
        return;
    }
    // Set before the thread exists, so no lock is needed, and a stopped uploader can be started
    // again.
    stopping_ = false;
    draining_ = done_ = false;
    thread_ = std::thread([this] {
        Run();
        std::lock_guard lock(mutex_);
        done_ = true;
        finished_.notify_all();
    });
}

void AnalyticsUploader::Stop(std::chrono::milliseconds grace) {
    if (!thread_.joinable()) return;
    {
        std::unique_lock lock(mutex_);
        draining_ = true;
        woken_ = true;
        wake_.notify_all();
        // The wait releases mutex_, so Run can go on sending. It ends when done_ is set or grace
        // runs out; stopping_ then also cancels a request in flight.
        if (grace.count() > 0) finished_.wait_for(lock, grace, [this] { return done_; });
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void AnalyticsUploader::Wake() {
    {
        std::lock_guard lock(mutex_);
        // Stays set while an upload is running, so the next idle wait returns at once and the new
        // event does not wait for idleCheck.
        woken_ = true;
    }
    wake_.notify_all();
}

AnalyticsUploader::Outcome AnalyticsUploader::UploadOnce(bool& more) {
    const std::vector<StoredEvent> batch = store_.Oldest(settings_.batchSize);
    more = false;
    if (batch.empty()) return Outcome::Empty;

    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    std::vector<std::int64_t> rows;
    for (const StoredEvent& e : batch) {
        // Text that does not parse is sent as an empty object, so one bad row cannot hold up the
        // batch.
        nlohmann::ordered_json params = nlohmann::ordered_json::parse(e.params, nullptr, false);
        if (params.is_discarded()) params = nlohmann::ordered_json::object();
        events.push_back({{"id", e.eventId}, {"source", e.source}, {"name", e.name}, {"params", params}, {"time", e.time}});
        rows.push_back(e.row);
    }
    HttpRequest request;
    request.method = "POST";
    request.url = settings_.url;
    request.body = nlohmann::ordered_json{{"events", events}}.dump();
    request.headers = {{"Content-Type", "application/json"}};
    request.timeout = settings_.timeout;
    request.maxBytes = 64 * 1024;
    request.cancel = &stopping_;
    const HttpResponse response = HttpClient::Perform(request);
    if (!response.ok()) {
        if (!stopping_) {
            Debug::LogWarning(response.transportOk
                                  ? fmt::format("analytics upload refused (HTTP {}); will retry", response.status)
                                  : fmt::format("analytics upload failed ({}); will retry", response.error));
        }
        return Outcome::Failed;
    }
    // A failure returns before this, so the rows stay stored and go out again with the same ids.
    store_.Remove(rows);
    // With a batchSize of 50 and 120 events waiting, batches of 50, 50 and 20 give true, true and
    // false.
    more = batch.size() == settings_.batchSize;
    return Outcome::Accepted;
}

void AnalyticsUploader::Run() {
    auto retry = settings_.firstRetry;
    while (!stopping_) {
        bool more = false;
        const Outcome outcome = UploadOnce(more);
        // A batch the server took counts even when the stop came meanwhile; a request the stop
        // cut short is no failure of the server's.
        if (outcome == Outcome::Accepted) accepted_++;
        if (stopping_) break;
        if (outcome == Outcome::Failed) failed_++;
        bool draining = false;
        {
            std::lock_guard lock(mutex_);
            draining = draining_;
        }
        // Draining goes on until the store is empty: events may have arrived during the last
        // upload, so a short batch does not mean all was sent.
        if (draining && outcome != Outcome::Accepted) break;  // all sent, or no point waiting
        if (draining) continue;
        if (outcome == Outcome::Failed) {
            std::unique_lock lock(mutex_);
            // Backing off: new events do not cut the wait short, only stopping does.
            wake_.wait_for(lock, retry, [this] { return stopping_.load() || draining_; });
            woken_ = false;
            // A firstRetry of 5 s and a maxRetry of 60 s would give waits of 5, 10, 20, 40, 60 and
            // 60 s.
            retry = std::min(retry * 2, settings_.maxRetry);
            continue;
        }
        retry = settings_.firstRetry;
        if (more) continue;  // a full batch: the next one at once
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, settings_.idleCheck, [this] { return woken_; });
        woken_ = false;
    }
}

}  // namespace engine
