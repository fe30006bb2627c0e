/*
 * Checks how LinuxDeviceProbe turns the text of system files into device facts. All tests but the
 * last build a FakeSystemTree and pass its root to the probe, so the expected values do not depend
 * on the host, apart from what uname and the thread library report. Many cases leave files out or
 * damage them and expect a fixed unknown value or a fallback. The last test reads the real machine
 * and therefore checks mostly for plausible results.
 */
#include "platform/device/LinuxDeviceProbe.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "FakeSystemTree.h"

namespace engine {
namespace {

using enginetest::FakeSystemTree;

TEST(LinuxDeviceProbeTest, ReadsTheMachineFiles) {
    FakeSystemTree tree;
    tree.Write("/proc/meminfo", "MemTotal:        8145916 kB\nMemFree:          123456 kB\n");
    // The outer quotes must go and the escaped inner ones must come out as plain quotes.
    tree.Write("/etc/os-release", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian \\\"GNU\\\"/Linux 12 (bookworm)\"\n");
    tree.Write("/sys/devices/virtual/dmi/id/sys_vendor", "LENOVO\n");
    tree.Write("/sys/devices/virtual/dmi/id/product_name", "20XW\n");
    tree.Write("/sys/class/drm/card0/device/mem_info_vram_total", "4294967296\n");
    tree.Write("/sys/class/drm/card1/device/mem_info_vram_total", "536870912\n");
    tree.Write("/sys/devices/system/cpu/online", "0-3,6,8-9\n");

    const DeviceFacts facts = LinuxDeviceProbe(tree.Root()).ReadFacts();
    // 8145916 / 1024 is 7954.996, so the result has to be rounded; cutting off the fraction would
    // give 7954.
    EXPECT_EQ(facts.systemMemorySize, 7955);  // 8145916 kB
    // 4294967296 bytes are 4096 MB. The second card's 512 MB are not added, which would make 4608.
    EXPECT_EQ(facts.graphicsMemorySize, 4096);
    EXPECT_EQ(facts.processorCount, 7);  // 0-3, 6, 8-9
    EXPECT_EQ(facts.operatingSystem, "Debian \"GNU\"/Linux 12 (bookworm)");
    EXPECT_EQ(facts.deviceModel, "LENOVO 20XW");
    // Nothing in the tree describes a display, so the rate and dpi stay at 0 for unknown.
    EXPECT_EQ(facts.refreshRate, 0);
    EXPECT_EQ(facts.dpi, 0.0f);
}

TEST(LinuxDeviceProbeTest, AnEmptyMachineGivesUnknownsNotGarbage) {
    FakeSystemTree tree;
    const LinuxDeviceProbe probe(tree.Root());
    EXPECT_EQ(probe.SystemMemorySize(), 0);
    EXPECT_EQ(probe.GraphicsMemorySize(), 0);
    // Unknown is -1 here and not 0, because 0 would mean an empty battery.
    EXPECT_EQ(probe.BatteryLevel(), -1.0f);
    // The kernel answers uname whatever the tree holds, so the rest of the text varies by host and
    // only the prefix can be compared.
    EXPECT_TRUE(probe.OperatingSystem().starts_with("Linux ")) << probe.OperatingSystem();  // from uname
    EXPECT_EQ(probe.DeviceModel(), "Linux PC");
    EXPECT_EQ(probe.Reachability(), NetworkReachability::NotReachable);
}

TEST(LinuxDeviceProbeTest, ProcessorsAreCountedFromTheOnlineList) {
    // hardware_concurrency may return 0 when it cannot tell, so the expected fallback is raised to
    // at least 1.
    const int library = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Ranges include both ends, so "0,2,4-5" is 1 + 1 + 2 = 4. A reversed range, a non-number or a
    // blank line makes the whole list unusable: "0-x" falls back to the library's count and is not
    // taken as one processor.
    struct Case {
        const char* online;  // nullptr: no such file
        int expected;
    } const cases[] = {{"0\n", 1},       {"0-14\n", 15},     {"0,2,4-5\n", 4}, {"3-1\n", library},
                       {"0-x\n", library}, {"\n", library}, {nullptr, library}};
    for (const Case& c : cases) {
        FakeSystemTree tree;
        if (c.online) tree.Write("/sys/devices/system/cpu/online", c.online);
        EXPECT_EQ(LinuxDeviceProbe(tree.Root()).ProcessorCount(), c.expected) << (c.online ? c.online : "none");
    }
}

TEST(LinuxDeviceProbeTest, ModelSkipsFirmwarePlaceholdersAndRepeatedMakers) {
    struct Case {
        const char* vendor;
        const char* product;
        const char* boardModel;
        const char* expected;
    };
    // The maker is put before the product unless the product already begins with it, as with HP.
    // Placeholder texts are dropped one by one, so QEMU survives without its product. When both
    // are placeholders, the board model is used, and failing that the generic name.
    const Case cases[] = {
        {"HP", "HP EliteBook 840 G8", "", "HP EliteBook 840 G8"},
        {"To be filled by O.E.M.", "To be filled by O.E.M.", "", "Linux PC"},
        {"System manufacturer", "System Product Name", "Raspberry Pi 4 Model B Rev 1.4", "Raspberry Pi 4 Model B Rev 1.4"},
        {"QEMU", "Default string", "", "QEMU"},
    };
    for (const Case& c : cases) {
        FakeSystemTree tree;
        tree.Write("/sys/devices/virtual/dmi/id/sys_vendor", c.vendor);
        tree.Write("/sys/devices/virtual/dmi/id/product_name", c.product);
        // The kernel ends device-tree strings with a NUL byte, so the fake does the same; the
        // expected text has none, so the probe must strip it.
        if (*c.boardModel) tree.Write("/proc/device-tree/model", std::string(c.boardModel) + '\0');
        EXPECT_EQ(LinuxDeviceProbe(tree.Root()).DeviceModel(), c.expected) << c.vendor << " / " << c.product;
    }
}

TEST(LinuxDeviceProbeTest, BatteryIsTheMeanOfSystemBatteriesOnly) {
    FakeSystemTree tree;
    tree.AddPowerSupply("AC", "Mains", "");
    tree.AddPowerSupply("BAT0", "Battery", "40");
    tree.AddPowerSupply("BAT1", "Battery", "81", "System");
    tree.AddPowerSupply("hidpp_battery_0", "Battery", "5", "Device");  // a wireless mouse
    tree.AddPowerSupply("BAT2", "Battery", "not a number");
    // (40 + 81) / 2 is 60.5 percent. The mains supply, the mouse and the unreadable capacity add
    // nothing to the sum or to the divisor. BAT0 has no scope file and still counts as a system
    // battery.
    EXPECT_NEAR(LinuxDeviceProbe(tree.Root()).BatteryLevel(), 0.605f, 1e-5f);

    FakeSystemTree mouseOnly;
    mouseOnly.AddPowerSupply("hidpp_battery_0", "Battery", "5", "Device");
    EXPECT_EQ(LinuxDeviceProbe(mouseOnly.Root()).BatteryLevel(), -1.0f);
}

TEST(LinuxDeviceProbeTest, ReachabilityFromTheInterfacesThatAreUp) {
    struct Case {
        const char* name;
        std::function<void(FakeSystemTree&)> setUp;
        NetworkReachability expected;
    };
    // An interface counts only if its state and its flags agree: 0x1002 lacks the up bit 0x1, so
    // eth0 is out although its state says up. Type 772 is the kernel's loopback type, which rules
    // out lo1 whatever its name. Mobile data is recognised by name or by the uevent text.
    const Case cases[] = {
        {"loopback only", [](FakeSystemTree& t) { t.AddInterface("lo", "unknown", "0x9", "772"); },
         NetworkReachability::NotReachable},
        {"loopback under another name counts as loopback",
         [](FakeSystemTree& t) { t.AddInterface("lo1", "up", "0x9", "772"); }, NetworkReachability::NotReachable},
        {"wired up", [](FakeSystemTree& t) { t.AddInterface("eth0", "up"); },
         NetworkReachability::ReachableViaLocalAreaNetwork},
        {"cable unplugged", [](FakeSystemTree& t) { t.AddInterface("eth0", "down", "0x1003"); },
         NetworkReachability::NotReachable},
        {"administratively down", [](FakeSystemTree& t) { t.AddInterface("eth0", "up", "0x1002"); },
         NetworkReachability::NotReachable},
        {"mobile broadband by name", [](FakeSystemTree& t) { t.AddInterface("wwan0", "up"); },
         NetworkReachability::ReachableViaCarrierDataNetwork},
        {"mobile broadband by device type",
         [](FakeSystemTree& t) { t.AddInterface("usb0", "up", "0x1003", "1", "DEVTYPE=wwan\n"); },
         NetworkReachability::ReachableViaCarrierDataNetwork},
        {"wireless LAN beats mobile data",
         [](FakeSystemTree& t) {
             // Both interfaces are up, and the order of a directory listing is not fixed, so the
             // first one found must not decide the answer.
             t.AddInterface("wwan0", "up");
             t.AddInterface("wlan0", "up", "0x1003", "1", "DEVTYPE=wlan\n");
         },
         NetworkReachability::ReachableViaLocalAreaNetwork},
    };
    for (const Case& c : cases) {
        FakeSystemTree tree;
        c.setUp(tree);
        EXPECT_EQ(LinuxDeviceProbe(tree.Root()).Reachability(), c.expected) << c.name;
    }
}

TEST(LinuxDeviceProbeTest, ThisMachineReadsWithoutFailing) {
    // Without a root the probe reads the real system files.
    const LinuxDeviceProbe probe;
    const DeviceFacts facts = probe.ReadFacts();
    EXPECT_GT(facts.systemMemorySize, 0);
    EXPECT_EQ(facts.processorCount, sysconf(_SC_NPROCESSORS_ONLN));  // the C library reads the same list
    EXPECT_FALSE(facts.operatingSystem.empty());
    EXPECT_FALSE(facts.deviceModel.empty());
    const float battery = probe.BatteryLevel();
    EXPECT_TRUE(battery == -1.0f || (battery >= 0.0f && battery <= 1.0f)) << battery;
}

}  // namespace
}  // namespace engine
