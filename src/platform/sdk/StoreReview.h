#pragma once
// Stand-in for the store's in-app review API: a request for a review flow, then its launch.
// What each answers is scripted (tests, or a phone-like default where both succeed a frame
// later); every call is recorded in analytics.db (source "review").
#include <string_view>

#include "platform/sdk/SdkTask.h"

namespace engine {

enum class ReviewErrorCode { NoError, PlayStoreNotFound, ErrorRequestingFlow, ErrorLaunchingFlow, Unknown };
std::string_view ReviewErrorName(ReviewErrorCode code);

struct ReviewLaunchResult {
    ReviewErrorCode error = ReviewErrorCode::NoError;
    bool success = true;
};

struct StoreReviewScript {
    ReviewErrorCode requestError = ReviewErrorCode::NoError;
    ReviewErrorCode launchError = ReviewErrorCode::NoError;
    bool launchSuccess = true;
};

class StoreReview {
public:
    static void Script(StoreReviewScript script);
    static void Reset();
    // Answered on the main loop, a frame later.
    static SdkTask<ReviewErrorCode> RequestReviewFlow();
    static SdkTask<ReviewLaunchResult> LaunchReviewFlow();
    static int requestCount();
    static int launchCount();
};

}  // namespace engine
