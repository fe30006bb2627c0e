/*
 * Checks where SystemInfo takes its answers from: an applied profile comes first, then what the
 * window has told or what the probed files say, then a default. SetProbeRoot points the file reads
 * at a FakeSystemTree, so the tests call it before they read a fact. The device identifier works
 * differently, being made once and kept in PlayerPrefs. All of this state is process-wide, and the
 * fixture resets it around each test.
 */
#include "platform/device/SystemInfo.h"

#include <gtest/gtest.h>

#include <cctype>

#include "DeviceTestFixture.h"
#include "FakeSystemTree.h"
#include "platform/device/DeviceIdentifier.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/LinuxDeviceProbe.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrivateSettingKeys.h"
#include "platform/store/TempFolder.h"

namespace engine {
namespace {

class SystemInfoTest : public enginetest::DeviceTest {};

TEST_F(SystemInfoTest, UnknownDisplayAndGraphicsGiveSafeValuesUntilTheWindowTells) {
    enginetest::FakeSystemTree tree;
    // The empty tree hides the host's own graphics files, so the defaults show on any machine.
    SystemInfo::SetProbeRoot(tree.Root());
    EXPECT_FALSE(SystemInfo::isRefreshRateKnown());
    EXPECT_EQ(SystemInfo::refreshRate(), SystemInfo::kAssumedRefreshRate);
    EXPECT_EQ(SystemInfo::dpi(), 0.0f);
    EXPECT_EQ(SystemInfo::density(), 1.0f);  // never 0: callers divide by it
    // The probe gives 0 for an empty tree; SystemInfo replaces that with its own constant.
    EXPECT_EQ(SystemInfo::graphicsMemorySize(), SystemInfo::kUnknownGraphicsMemorySize);

    SystemInfo::SetDisplay(144, 320.0f);
    SystemInfo::SetGraphicsMemorySize(8192);
    EXPECT_TRUE(SystemInfo::isRefreshRateKnown());
    EXPECT_EQ(SystemInfo::refreshRate(), 144);
    // 320 / 160 = 2; the profile's 480 further down gives 3 in the same way.
    EXPECT_EQ(SystemInfo::density(), 2.0f);
    EXPECT_EQ(SystemInfo::graphicsMemorySize(), 8192);

    DeviceProfile phone;
    phone.refreshRate = 90;
    phone.dpi = 480.0f;
    SystemInfo::ApplyProfile(phone);
    EXPECT_EQ(SystemInfo::refreshRate(), 90);  // the profile beats the window
    EXPECT_EQ(SystemInfo::density(), 3.0f);
}

TEST_F(SystemInfoTest, MachineFactsComeFromTheProbedFiles) {
    enginetest::FakeSystemTree tree;
    tree.Write("/proc/meminfo", "MemTotal: 3145728 kB\n");
    // Single quotes are as valid as double ones in this file and must be stripped too.
    tree.Write("/etc/os-release", "PRETTY_NAME='Test OS 1'\n");
    tree.Write("/sys/devices/system/cpu/online", "0-5\n");
    tree.Write("/sys/class/drm/card0/device/mem_info_vram_total", "2147483648\n");
    tree.Write("/sys/devices/virtual/dmi/id/sys_vendor", "Acme\n");
    tree.Write("/sys/devices/virtual/dmi/id/product_name", "Tablet 7\n");
    SystemInfo::SetProbeRoot(tree.Root());
    // 3145728 kB / 1024 = 3072 MB. The graphics size below is in bytes, so 2147483648 is divided
    // by 1048576 to give 2048.
    EXPECT_EQ(SystemInfo::systemMemorySize(), 3072);
    EXPECT_EQ(SystemInfo::operatingSystem(), "Test OS 1");
    EXPECT_EQ(SystemInfo::processorCount(), 6);
    EXPECT_EQ(SystemInfo::graphicsMemorySize(), 2048);
    EXPECT_EQ(SystemInfo::deviceModel(), "Acme Tablet 7");

    DeviceProfile phone;  // a profile fact beats the file, the others still come from it
    phone.processorCount = 8;
    SystemInfo::ApplyProfile(phone);
    EXPECT_EQ(SystemInfo::processorCount(), 8);
    EXPECT_EQ(SystemInfo::systemMemorySize(), 3072);
}

TEST_F(SystemInfoTest, AnUnknownBatteryIsNeverLow) {
    enginetest::FakeSystemTree desktop;
    SystemInfo::SetProbeRoot(desktop.Root());
    EXPECT_EQ(SystemInfo::batteryLevel(), -1.0f);
    EXPECT_FALSE(SystemInfo::IsBatteryAtOrBelow(0.2f));
    // As a plain number -1 is below 0, so a bare comparison would call the unknown battery low;
    // the unknown case has to be ruled out first.
    EXPECT_FALSE(SystemInfo::IsBatteryAtOrBelow(0.0f));

    enginetest::FakeSystemTree laptop;
    laptop.AddPowerSupply("BAT0", "Battery", "15");
    SystemInfo::SetProbeRoot(laptop.Root());
    // 15 percent is 0.15, which lies between the two thresholds.
    EXPECT_TRUE(SystemInfo::IsBatteryAtOrBelow(0.2f));
    EXPECT_FALSE(SystemInfo::IsBatteryAtOrBelow(0.1f));
    laptop.AddPowerSupply("BAT0", "Battery", "25");  // read live, not once
    EXPECT_FALSE(SystemInfo::IsBatteryAtOrBelow(0.2f));
}

TEST_F(SystemInfoTest, DeviceIdentifierIsMadeOnceAndStableAcrossReopeningTheStore) {
    enginetest::TempFolder folder;
    ASSERT_TRUE(PlayerPrefs::Open(folder.Path()));
    const std::string id = SystemInfo::deviceUniqueIdentifier();
    EXPECT_TRUE(DeviceIdentifier::IsWellFormed(id)) << "length " << id.size();
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);
    // Closing and opening again makes the store load what it saved in the folder, as a new start
    // of the program would.
    PlayerPrefs::Close();

    ASSERT_TRUE(PlayerPrefs::Open(folder.Path()));
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);
    // Reading the key directly shows that the identifier is in the store and not merely remembered
    // by SystemInfo.
    EXPECT_EQ(PlayerPrefs::GetString(kDeviceIdentifierKey), id);

    // A profile's identifier wins without replacing the stored one.
    DeviceProfile profile;
    profile.deviceUniqueIdentifier = "profile-device";
    SystemInfo::ApplyProfile(profile);
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), "profile-device");
    EXPECT_EQ(PlayerPrefs::GetString(kDeviceIdentifierKey), id);
}

TEST_F(SystemInfoTest, ADamagedStoredIdentifierIsReplacedAndEachInstallationGetsItsOwn) {
    // No folder has been opened here, so the value lives only until Close, which lets the Close
    // below act as a new installation.
    PlayerPrefs::SetString(kDeviceIdentifierKey, "not-an-id");
    const std::string replaced = SystemInfo::deviceUniqueIdentifier();
    EXPECT_TRUE(DeviceIdentifier::IsWellFormed(replaced));
    EXPECT_EQ(PlayerPrefs::GetString(kDeviceIdentifierKey), replaced);

    PlayerPrefs::Close();  // a fresh installation
    EXPECT_NE(SystemInfo::deviceUniqueIdentifier(), replaced);
    // Upper-case digits are refused, and the next text has 31 digits, one short of 32.
    EXPECT_FALSE(DeviceIdentifier::IsWellFormed("0123456789ABCDEF0123456789abcdef"));
    EXPECT_FALSE(DeviceIdentifier::IsWellFormed("0123456789abcdef0123456789abcde"));
}

TEST_F(SystemInfoTest, ReachabilityIsReadFromTheMachineAndTheProfileWins) {
    // The host's network is not known beforehand, so a second probe supplies the expected value.
    EXPECT_EQ(SystemInfo::internetReachability(), LinuxDeviceProbe().Reachability());  // this machine's

    enginetest::FakeSystemTree mobile;
    mobile.AddInterface("wwan0", "up");
    // The new root has to show in the very next read, although an answer for the earlier root was
    // already given.
    SystemInfo::SetProbeRoot(mobile.Root());
    EXPECT_EQ(SystemInfo::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);

    enginetest::FakeSystemTree tree;
    tree.AddInterface("eth0", "up");
    SystemInfo::SetProbeRoot(tree.Root());
    EXPECT_EQ(SystemInfo::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);

    DeviceProfile offline;
    offline.internetReachability = NetworkReachability::NotReachable;
    SystemInfo::ApplyProfile(offline);
    EXPECT_EQ(SystemInfo::internetReachability(), NetworkReachability::NotReachable);
    SystemInfo::Shutdown();
}

}  // namespace
}  // namespace engine
