/*
 * Checks the permission requests that OsBridge answers by itself. A request is counted and its
 * callback waits in MainThreadQueue until Drain runs it; afterwards CheckPermission reports the
 * answer. A profile's permissionAnswer decides how later requests are answered.
 */
#include "platform/device/OsBridge.h"

#include <gtest/gtest.h>

#include <vector>

#include "DeviceTestFixture.h"
#include "platform/device/DeviceProfile.h"

namespace engine {
namespace {

class OsBridgeTest : public enginetest::DeviceTest {};

TEST_F(OsBridgeTest, DefaultsActAsAFreshInstallOnACurrentPhone) {
    EXPECT_EQ(OsBridge::OsLevel(), OsBridge::kDefaultOsLevel);
    EXPECT_EQ(OsBridge::CheckPermission(OsBridge::kPostNotifications), PermissionState::Denied);
    EXPECT_FALSE(OsBridge::IsPackageInstalled("com.example.app"));
    EXPECT_EQ(OsBridge::RequestCount(OsBridge::kPostNotifications), 0);
}

TEST_F(OsBridgeTest, TheAnswerToARequestArrivesOnTheMainLoopAndSticks) {
    std::vector<PermissionState> answers;
    // The lambda refers to the local vector, so the queue must be drained before the vector goes
    // out of scope.
    OsBridge::RequestPermission(OsBridge::kPostNotifications, [&](PermissionState s) { answers.push_back(s); });
    EXPECT_TRUE(answers.empty());  // not before the next frame
    MainThreadQueue::Drain();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], PermissionState::Granted);
    EXPECT_EQ(OsBridge::CheckPermission(OsBridge::kPostNotifications), PermissionState::Granted);
    EXPECT_EQ(OsBridge::RequestCount(OsBridge::kPostNotifications), 1);

    DeviceProfile refuses;
    refuses.permissionAnswer = PermissionState::Denied;
    OsBridge::ApplyProfile(refuses);
    OsBridge::RequestPermission(OsBridge::kPostNotifications, [&](PermissionState s) { answers.push_back(s); });
    OsBridge::RequestPermission("android.permission.CAMERA");  // no callback is fine
    MainThreadQueue::Drain();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], PermissionState::Denied);
    // The later refusal overwrites the grant given earlier.
    EXPECT_EQ(OsBridge::CheckPermission(OsBridge::kPostNotifications), PermissionState::Denied);
    // Both requests count, the granted and the refused one; applying a profile in between does not
    // clear the number.
    EXPECT_EQ(OsBridge::RequestCount(OsBridge::kPostNotifications), 2);
}

}  // namespace
}  // namespace engine
