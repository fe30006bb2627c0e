#pragma once
// Puts the process-wide device state back to its defaults around each test.
#include <gtest/gtest.h>

#include "platform/core/MainThreadQueue.h"
#include "platform/device/OsBridge.h"
#include "platform/device/SystemInfo.h"
#include "platform/store/PlayerPrefs.h"

namespace enginetest {

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }

    static void ResetAll() {
        engine::SystemInfo::Reset();
        engine::OsBridge::Reset();
        engine::PlayerPrefs::Close();
        engine::MainThreadQueue::Drain();
    }
};

}  // namespace enginetest
