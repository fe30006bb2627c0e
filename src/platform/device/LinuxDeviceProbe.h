#pragma once
// Reads device facts from the files Linux exposes (/proc, /sys, /etc/os-release). The root is
// settable so tests can point it at a made-up tree. Every read tolerates missing or odd files.
#include <filesystem>
#include <string>

#include "platform/device/DeviceFacts.h"
#include "platform/device/NetworkReachability.h"

namespace engine {

class LinuxDeviceProbe {
public:
    explicit LinuxDeviceProbe(std::filesystem::path root = "/");

    // Everything except battery and reachability, which change while the game runs.
    // Refresh rate and dpi are the window's to tell, so they stay 0 here.
    DeviceFacts ReadFacts() const;

    int SystemMemorySize() const;    // MemTotal of /proc/meminfo to the nearest MB; 0 if unreadable
    int GraphicsMemorySize() const;  // the largest VRAM size a DRM driver reports (MB); 0 if none does
    // Processors online (/sys/devices/system/cpu/online), else the C++ library's count; at least 1.
    int ProcessorCount() const;
    // Mean charge of the system's batteries, 0..1; -1 when there is none (a desktop) or it
    // cannot be read. Batteries of mice and other peripherals are ignored.
    float BatteryLevel() const;
    // PRETTY_NAME of os-release, else "Linux <kernel release>".
    std::string OperatingSystem() const;
    // Maker and product from DMI (or the device-tree model on boards), else "Linux PC".
    std::string DeviceModel() const;
    // From the interfaces other than loopback that are up: any wired or wireless LAN gives
    // ReachableViaLocalAreaNetwork, else a mobile-broadband one gives ReachableViaCarrierDataNetwork.
    NetworkReachability Reachability() const;

private:
    std::filesystem::path Path(std::string_view absolute) const;

    std::filesystem::path root_;
};

}  // namespace engine
