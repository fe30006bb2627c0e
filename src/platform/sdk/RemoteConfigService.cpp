/*
 * Keeps one process-wide set of remote configuration values and refreshes it from a file or an
 * HTTP server. FetchAsync first checks the in-flight flag, the cache age and the throttle window,
 * then reads a file on the calling thread or HTTP on a worker. Both routes post Deliver to the
 * main thread queue, which stores the values as fetched; ActivateAsync copies them to the active
 * set that GetValue and AllValues read. One mutex guards this state, and a generation number
 * raised by Shutdown keeps out late answers. Without a Configure call the source is empty and
 * fetches fail.
 */
#include "platform/sdk/RemoteConfigService.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/InputFile.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/QuotedText.h"
#include "platform/core/WallClock.h"
#include "platform/net/HttpClient.h"

namespace engine {

namespace {

using Clock = std::chrono::system_clock;

// The mutex guards these fields except `cancel`, which is atomic because a running request polls
// it through a pointer without the lock.
struct ServiceState {
    std::mutex mutex;
    RemoteConfigSettings settings;
    RemoteConfigValues active;
    RemoteConfigValues fetched;
    bool fetchedPending = false;  // fetched values not yet activated
    ConfigInfo info;
    // Start times in call order, oldest at the front, so FetchAsync can expire them from that end.
    std::deque<Clock::time_point> recentFetches;
    bool inFlight = false;
    std::thread worker;
    int generation = 0;  // answers of an earlier configuration are dropped
    std::atomic<bool> cancel{false};  // ends a request in flight at shutdown
};

// A std::thread destroyed while still joinable ends the program, so Shutdown has to run before
// this static is destroyed if a worker was started and not yet joined.
ServiceState& State() {
    static ServiceState state;
    return state;
}

// Result of one read of the source, built without touching the shared state. `throttled` comes
// only with `ok` false, and `retryAfter` counts only then.
struct Answer {
    bool ok = false;
    bool throttled = false;
    std::chrono::seconds retryAfter{60};
    RemoteConfigValues values;
    std::string error;
};

Answer ReadFileSource(const std::string& source, const RemoteConfigSettings& settings) {
    Answer answer;
    std::filesystem::path path(source.substr(std::string_view("file://").size()));
    if (path.is_relative()) path = settings.baseFolder / path;
    std::string text;
    if (!ReadInputFile(path, text, answer.error, settings.maxBytes)) {
        answer.error = fmt::format("{} {}", Quoted(path.filename().string()), answer.error);
        return answer;
    }
    answer.ok = RemoteConfigService::ParseValues(text, answer.values, answer.error);
    return answer;
}

Answer ReadHttpSource(const std::string& source, const RemoteConfigSettings& settings) {
    Answer answer;
    HttpRequest request;
    request.url = source;
    request.timeout = settings.timeout;
    // Connecting gets at most 5 s of the total: a timeout of 10000 ms gives 5000, one of 2000 ms
    // stays 2000.
    request.connectTimeout = std::min(settings.timeout, std::chrono::milliseconds(5000));
    request.maxBytes = settings.maxBytes;
    request.headers = {{"Accept", "application/json"}};
    request.cancel = &State().cancel;
    const HttpResponse response = HttpClient::Perform(request);
    if (!response.transportOk) {
        answer.error = response.error;
        return answer;
    }
    if (response.status == 429) {
        answer.throttled = true;
        long seconds = 60;
        try {
            // std::stol throws on text that does not start with a number, such as the date form of
            // Retry-After, and the default of 60 s then stands.
            if (!response.retryAfter.empty()) seconds = std::stol(response.retryAfter);
        } catch (...) {
        }
        // With the default limit of 3600 s, an answer of 7200 becomes 3600, and 0 or a negative
        // number becomes 1.
        seconds = std::clamp<long>(seconds, 1, static_cast<long>(settings.maxServerThrottle.count()));
        answer.retryAfter = std::chrono::seconds(seconds);
        answer.error = "the server asked to wait";
        return answer;
    }
    if (!response.ok()) {
        answer.error = fmt::format("HTTP {}", response.status);
        return answer;
    }
    answer.ok = RemoteConfigService::ParseValues(response.body, answer.values, answer.error);
    return answer;
}

// Main loop: the worker's answer arrives.
void Deliver(int generation, Answer answer, SdkTask<FetchOutcome> task) {
    ServiceState& s = State();
    std::unique_lock lock(s.mutex);
    // Checked before anything is changed: the state now belongs to a newer configuration, whose
    // own fetch may be in flight.
    if (generation != s.generation) return;
    s.inFlight = false;
    // The worker posts this call as its last step and does not take the mutex itself, so the join
    // under the lock waits only for the thread to end.
    if (s.worker.joinable()) s.worker.join();
    if (answer.ok) {
        s.fetched = std::move(answer.values);
        s.fetchedPending = true;
        s.info.lastFetchStatus = LastFetchStatus::Success;
        s.info.fetchTime = WallClock::Now();
        lock.unlock();
        task.Complete({});
        return;
    }
    // A failure leaves `fetched` and `fetchTime` alone: earlier values can still be activated, and
    // the cache age still counts from the last success.
    s.info.lastFetchStatus = LastFetchStatus::Failure;
    if (answer.throttled) {
        s.info.lastFetchFailureReason = FetchFailureReason::Throttled;
        s.info.throttledEndTime = WallClock::Now() + answer.retryAfter;
    } else {
        s.info.lastFetchFailureReason = FetchFailureReason::Error;
    }
    lock.unlock();
    task.Fail(answer.error);
}

}  // namespace

// Formats in UTC to the second; a default time point gives "1970-01-01T00:00:00Z".
std::string FormatTime(std::chrono::system_clock::time_point t) {
    const std::time_t seconds = Clock::to_time_t(t);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

void RemoteConfigService::Configure(const RemoteConfigSettings& settings) {
    // Has to come before the lock below, since Shutdown takes the same non-recursive mutex.
    Shutdown();
    ServiceState& s = State();
    std::lock_guard lock(s.mutex);
    s.settings = settings;
}

// Works in three steps: under the lock it raises the generation and takes the worker over, without
// the lock it waits for that thread, and under the lock again it resets the state. Readers such as
// Info are therefore not blocked while the request winds down.
void RemoteConfigService::Shutdown() {
    ServiceState& s = State();
    std::thread worker;
    {
        std::lock_guard lock(s.mutex);
        s.generation++;
        worker = std::move(s.worker);
        s.cancel = true;
    }
    if (worker.joinable()) worker.join();
    // Cleared only after the join; earlier, the running request could miss the signal, and left
    // set it would cancel the next fetch.
    s.cancel = false;
    std::lock_guard lock(s.mutex);
    s.settings = {};
    s.active.clear();
    s.fetched.clear();
    s.fetchedPending = false;
    s.info = {};
    s.recentFetches.clear();
    s.inFlight = false;
}

SdkTask<FetchOutcome> RemoteConfigService::FetchAsync(std::chrono::seconds cacheAge) {
    SdkTask<FetchOutcome> task;
    ServiceState& s = State();
    std::lock_guard lock(s.mutex);
    const auto now = WallClock::Now();
    // Copies of an SdkTask share one state, so finishing the captured copy finishes the task
    // already handed to the caller. Posting it means that early exits, too, are answered from the
    // queue.
    auto answerLater = [task](bool ok, std::string error) mutable {
        MainThreadQueue::Post([task, ok, error]() mutable {
            if (ok) task.Complete({});
            else task.Fail(error);
        });
    };
    if (s.inFlight) {
        // The answer of the fetch in flight is still to come; the info says so.
        answerLater(true, {});
        return task;
    }
    // A default `fetchTime` means no fetch has succeeded yet. With a cache age of 3600 s and a
    // success 600 s ago, the call is answered here and takes no slot in the throttle window.
    if (cacheAge.count() > 0 && s.info.fetchTime != Clock::time_point{} && now - s.info.fetchTime < cacheAge) {
        s.info.lastFetchStatus = LastFetchStatus::Success;
        answerLater(true, {});
        return task;
    }
    while (!s.recentFetches.empty() && now - s.recentFetches.front() >= s.settings.throttleWindow) s.recentFetches.pop_front();
    // With 5 fetches per 60 s, made at 0, 10, 20, 30 and 40 s, a sixth at 50 s is refused and the
    // end time becomes 0 + 60 = 60 s. At 60 s the oldest entry has expired and a fetch passes. An
    // end time set by the server is kept while it still runs.
    if (now < s.info.throttledEndTime ||
        static_cast<int>(s.recentFetches.size()) >= s.settings.maxFetchesPerWindow) {
        if (now >= s.info.throttledEndTime) s.info.throttledEndTime = s.recentFetches.front() + s.settings.throttleWindow;
        s.info.lastFetchStatus = LastFetchStatus::Failure;
        s.info.lastFetchFailureReason = FetchFailureReason::Throttled;
        answerLater(false, "throttled");
        return task;
    }
    // Counted before the source is looked at, so attempts that fail use up a slot as well.
    s.recentFetches.push_back(now);
    const std::string source = s.settings.source;
    if (source.empty()) {
        s.info.lastFetchStatus = LastFetchStatus::Failure;
        s.info.lastFetchFailureReason = FetchFailureReason::Error;
        answerLater(false, "no remote configuration address is set");
        return task;
    }
    s.inFlight = true;
    s.info.lastFetchStatus = LastFetchStatus::Pending;
    if (s.worker.joinable()) s.worker.join();
    // Copied under the lock, so the worker has no need to read the shared settings.
    const int generation = s.generation;
    const RemoteConfigSettings settings = s.settings;
    if (source.rfind("file://", 0) == 0) {
        // A local file, capped in size, is read at once; its answer still comes on the main
        // loop, at the next frame, so a run gets it in the same frame however busy the machine.
        MainThreadQueue::Post([generation, answer = ReadFileSource(source, settings), task]() mutable {
            Deliver(generation, std::move(answer), task);
        });
        return task;
    }
    s.worker = std::thread([source, settings, generation, task] {
        Answer answer;
        // rfind with position 0 tests for a prefix only; the match is case-sensitive.
        if (source.rfind("https://", 0) == 0 || source.rfind("http://", 0) == 0) answer = ReadHttpSource(source, settings);
        else answer.error = "the remote configuration address is neither https://, http:// nor file://";
        MainThreadQueue::Post([generation, answer = std::move(answer), task]() mutable {
            Deliver(generation, std::move(answer), task);
        });
    });
    return task;
}

// The values switch during the call, while the task reports it later from the queue. The
// comparison includes key order, and a second call without a new fetch in between gives false.
SdkTask<bool> RemoteConfigService::ActivateAsync() {
    SdkTask<bool> task;
    ServiceState& s = State();
    bool changed = false;
    {
        std::lock_guard lock(s.mutex);
        if (s.fetchedPending) {
            changed = s.active != s.fetched;
            s.active = s.fetched;
            s.fetchedPending = false;
        }
    }
    MainThreadQueue::Post([task, changed]() mutable { task.Complete(changed); });
    return task;
}

ConfigInfo RemoteConfigService::Info() {
    ServiceState& s = State();
    std::lock_guard lock(s.mutex);
    return s.info;
}

RemoteConfigValues RemoteConfigService::AllValues() {
    ServiceState& s = State();
    std::lock_guard lock(s.mutex);
    return s.active;
}

std::optional<RemoteConfigValue> RemoteConfigService::GetValue(std::string_view key) {
    ServiceState& s = State();
    std::lock_guard lock(s.mutex);
    for (const auto& [k, v] : s.active) {
        if (k == key) return v;
    }
    return std::nullopt;
}

bool RemoteConfigService::ParseValues(std::string_view body, RemoteConfigValues& out, std::string& error) {
    out.clear();
    // Depth is checked on the raw text before a tree is built, because dump() recurses into nested
    // values.
    if (NestsDeeperThan(body)) {
        error = fmt::format("the answer is nested more than {} levels deep", kMaxJsonNesting);
        return false;
    }
    // The arguments turn exceptions off, so bad input comes back as a discarded value. The ordered
    // type keeps the source's key order, where plain json would sort the keys.
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(body, nullptr, false);
    if (parsed.is_discarded()) {
        error = body.empty() ? "the answer is empty" : "the answer is not JSON";
        return false;
    }
    if (!parsed.is_object()) {
        error = "the answer is not a JSON object";
        return false;
    }
    for (const auto& [key, value] : parsed.items()) {
        // The string "x" gives text x and json "x" with its quotes; the number 5 gives 5 for both.
        out.emplace_back(key, RemoteConfigValue{value.is_string() ? value.get<std::string>() : value.dump(), value.dump()});
    }
    return true;
}

// Fetched values still pending are left as they are, so a later ActivateAsync replaces these.
void RemoteConfigService::SetActiveValuesForTest(RemoteConfigValues values) {
    ServiceState& s = State();
    std::lock_guard lock(s.mutex);
    s.active = std::move(values);
}

}  // namespace engine
