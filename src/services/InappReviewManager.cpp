/*
 * Runs the store review as a coroutine in two awaited steps, request then launch, ending early
 * with a log line if either reports an error.
 */
#include "services/InappReviewManager.h"

#include "platform/core/Debug.h"
#include "platform/sdk/StoreReview.h"
#include "services/RichText.h"

namespace services {

engine::Routine InappReviewManager::requireRate() {
    // Waits in real time, so a game paused through its time scale does not hold the routine up.
    co_await engine::WaitForSecondsRealtime(0.1f);
    engine::SdkTask<engine::ReviewErrorCode> request = engine::StoreReview::RequestReviewFlow();
    co_await request.operation();
    if (request.result() != engine::ReviewErrorCode::NoError) {
        engine::Debug::Log(Colorize(engine::ReviewErrorName(request.result()), "orange"));
        co_return;
    }
    engine::SdkTask<engine::ReviewLaunchResult> launch = engine::StoreReview::LaunchReviewFlow();
    co_await launch.operation();
    if (launch.result().error != engine::ReviewErrorCode::NoError) {
        engine::Debug::Log(Colorize(engine::ReviewErrorName(launch.result().error), "orange"));
        co_return;
    }
    // Without an error but with `success` false, nothing is logged.
    if (launch.result().success) engine::Debug::Log(Colorize("Rate Us operation successfull", "green"));
}

void InappReviewManager::showRateMenu() { StartCoroutine(requireRate()); }

}  // namespace services
