/*
 * Answers review requests and launches from a script and counts the calls. Each call copies its
 * scripted answer under the mutex, records it with the analytics backend and posts the completion
 * to the main thread queue. The script and counters are shared by the whole process until Reset.
 */
#include "platform/sdk/StoreReview.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/core/MainThreadQueue.h"
#include "platform/sdk/AnalyticsBackend.h"
#include "platform/sdk/AnalyticsEventStore.h"

namespace engine {

namespace {
std::mutex mutex;
StoreReviewScript script;
int requests = 0;
int launches = 0;
}  // namespace

std::string_view ReviewErrorName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError: return "NoError";
        case ReviewErrorCode::PlayStoreNotFound: return "PlayStoreNotFound";
        case ReviewErrorCode::ErrorRequestingFlow: return "ErrorRequestingFlow";
        case ReviewErrorCode::ErrorLaunchingFlow: return "ErrorLaunchingFlow";
        case ReviewErrorCode::Unknown: return "Unknown";
    }
    // Reached only by a value outside the enum, for instance one cast from an integer.
    return "Unknown";
}

void StoreReview::Script(StoreReviewScript s) {
    std::lock_guard lock(mutex);
    script = s;
}

// The default script makes both steps succeed again.
void StoreReview::Reset() {
    std::lock_guard lock(mutex);
    script = {};
    requests = launches = 0;
}

SdkTask<ReviewErrorCode> StoreReview::RequestReviewFlow() {
    SdkTask<ReviewErrorCode> task;
    ReviewErrorCode error;
    {
        std::lock_guard lock(mutex);
        ++requests;
        // The answer is fixed at the time of the call; a Script call before the task completes no
        // longer changes it.
        error = script.requestError;
    }
    AnalyticsBackend::Record("review", "requestReviewFlow",
                                     nlohmann::ordered_json{{"error", ReviewErrorName(error)}}.dump());
    // A scripted error travels as the result, so the task ends Completed and not Faulted; callers
    // have to look at the code.
    MainThreadQueue::Post([task, error]() mutable { task.Complete(error); });
    return task;
}

SdkTask<ReviewLaunchResult> StoreReview::LaunchReviewFlow() {
    SdkTask<ReviewLaunchResult> task;
    ReviewLaunchResult result;
    {
        std::lock_guard lock(mutex);
        ++launches;
        // Error and success are passed on independently, so a script for a failed launch has to
        // set both. No earlier request is demanded.
        result = {script.launchError, script.launchSuccess};
    }
    AnalyticsBackend::Record(
        "review", "launchReviewFlow",
        nlohmann::ordered_json{{"error", ReviewErrorName(result.error)}, {"success", result.success}}.dump());
    MainThreadQueue::Post([task, result]() mutable { task.Complete(result); });
    return task;
}

int StoreReview::requestCount() {
    std::lock_guard lock(mutex);
    return requests;
}

int StoreReview::launchCount() {
    std::lock_guard lock(mutex);
    return launches;
}

}  // namespace engine
