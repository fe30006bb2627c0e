/*
 * Reads machine facts from small text files, each path placed under root_ by Path. The helpers at
 * the top read, trim and parse single values and give an empty, zero or false result when a file
 * is missing or odd, which lets the methods move on to their next source or default. ReadFacts
 * gathers the fixed facts, while BatteryLevel and Reachability are asked for separately. Nothing
 * is cached: each call reads the files again.
 */
#include "platform/device/LinuxDeviceProbe.h"

#include <sys/utsname.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {
namespace {

constexpr unsigned kInterfaceUpFlag = 0x1;      // IFF_UP
constexpr int kLoopbackDeviceType = 772;        // ARPHRD_LOOPBACK
constexpr float kPercent = 100.0f;

std::string Trim(std::string text) {
    // Takes unsigned char because std::isspace is undefined for negative values. NUL is trimmed
    // too, since device-tree strings end with one.
    const auto notSpace = [](unsigned char c) { return !std::isspace(c) && c != '\0'; };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

// The first line of a small file, trimmed; empty if it cannot be read.
std::string ReadLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    return Trim(line);
}

// The whole text must be a number, so empty text fails. For "12x" the result is false although out
// already holds 12; with no leading digits out keeps its old value.
template <typename T>
bool ParseNumber(std::string_view text, T& out, int base = 10) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out, base);
    return ec == std::errc() && ptr == end;
}

std::vector<std::filesystem::path> Children(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> children;
    std::error_code ec;
    // The error_code overloads make a missing folder an empty list instead of an exception.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        children.push_back(it->path());
    }
    // Directory order is unspecified; sorting gives the same order on each run.
    std::sort(children.begin(), children.end());
    return children;
}

// A value of an os-release line: quotes removed, shell escapes undone.
std::string OsReleaseValue(std::string_view raw) {
    // The size check keeps a lone quote, which is both first and last character, from being taken
    // for a pair.
    if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front()) {
        const bool doubleQuoted = raw.front() == '"';
        raw = raw.substr(1, raw.size() - 2);
        // Inside single quotes the shell treats a backslash as plain text, so no escapes are
        // undone.
        if (!doubleQuoted) return std::string(raw);
    }
    std::string value;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size()) ++i;
        value += raw[i];
    }
    return value;
}

// Placeholder texts firmware leaves in DMI fields.
bool IsPlaceholder(std::string_view text) {
    static constexpr std::array<std::string_view, 6> kPlaceholders = {
        "To be filled by O.E.M.", "To Be Filled By O.E.M.", "Default string", "System Product Name",
        "System manufacturer", "Not Applicable"};
    return text.empty() || std::find(kPlaceholders.begin(), kPlaceholders.end(), text) != kPlaceholders.end();
}

bool IsMobileBroadband(const std::filesystem::path& interface) {
    const std::string name = interface.filename().string();
    if (name.starts_with("wwan") || name.starts_with("rmnet")) return true;
    // An interface with another name is still recognised by the device type the kernel writes
    // here.
    std::ifstream uevent(interface / "uevent");
    for (std::string line; std::getline(uevent, line);) {
        if (Trim(line) == "DEVTYPE=wwan") return true;
    }
    return false;
}

// The number of processors in a kernel CPU list such as "0-3,6"; 0 if it is not one.
int CountCpuList(std::string_view list) {
    // For "0-3,6" the first range adds 4 and the single number adds 1, giving 5. One malformed or
    // reversed range makes the whole result 0, and ProcessorCount then uses its fallback.
    int count = 0;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view range = list.substr(0, comma);
        const std::size_t dash = range.find('-');
        int first = 0;
        int last = 0;
        if (!ParseNumber(range.substr(0, dash), first)) return 0;
        last = first;
        if (dash != std::string_view::npos && !ParseNumber(range.substr(dash + 1), last)) return 0;
        if (first < 0 || last < first) return 0;
        count += last - first + 1;
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return count;
}

}  // namespace

LinuxDeviceProbe::LinuxDeviceProbe(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path LinuxDeviceProbe::Path(std::string_view absolute) const {
    // The leading slash must go, because joining an absolute path would discard root_. With root
    // "/tmp/t", "/proc/meminfo" becomes "/tmp/t/proc/meminfo".
    return root_ / std::filesystem::path(absolute).relative_path();
}

DeviceFacts LinuxDeviceProbe::ReadFacts() const {
    DeviceFacts facts;
    facts.systemMemorySize = SystemMemorySize();
    facts.graphicsMemorySize = GraphicsMemorySize();
    facts.processorCount = ProcessorCount();
    facts.operatingSystem = OperatingSystem();
    facts.deviceModel = DeviceModel();
    return facts;
}

int LinuxDeviceProbe::SystemMemorySize() const {
    std::ifstream in(Path("/proc/meminfo"));
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("MemTotal:")) continue;
        std::istringstream fields(line.substr(9));
        long long kilobytes = 0;
        // Adding half a unit before dividing rounds: 16384600 kB is about 16000.6 MB and gives
        // 16001.
        if (fields >> kilobytes && kilobytes > 0) return static_cast<int>((kilobytes + 512) / 1024);  // nearest MB
        return 0;
    }
    return 0;
}

int LinuxDeviceProbe::GraphicsMemorySize() const {
    long long largest = 0;
    for (const auto& card : Children(Path("/sys/class/drm"))) {
        long long bytes = 0;
        // Entries without this file yield empty text, fail to parse and are skipped. Sizes of
        // several cards are not added up.
        if (ParseNumber(ReadLine(card / "device" / "mem_info_vram_total"), bytes)) largest = std::max(largest, bytes);
    }
    return static_cast<int>(largest / (1024 * 1024));
}

int LinuxDeviceProbe::ProcessorCount() const {
    const int online = CountCpuList(ReadLine(Path("/sys/devices/system/cpu/online")));
    if (online > 0) return online;
    // hardware_concurrency may return 0, hence the lower bound. It describes the running machine,
    // whatever root_ is.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

float LinuxDeviceProbe::BatteryLevel() const {
    float sum = 0.0f;
    int count = 0;
    for (const auto& supply : Children(Path("/sys/class/power_supply"))) {
        if (ReadLine(supply / "type") != "Battery") continue;
        if (ReadLine(supply / "scope") == "Device") continue;  // a mouse or headset
        // Only an explicit 0 rules the battery out; one without this file still counts.
        if (ReadLine(supply / "present") == "0") continue;
        int capacity = 0;
        if (!ParseNumber(ReadLine(supply / "capacity"), capacity)) continue;
        sum += std::clamp(capacity, 0, 100) / kPercent;
        ++count;
    }
    // Each battery weighs the same whatever its size: 80 and 40 percent give (0.8 + 0.4) / 2 =
    // 0.6.
    return count > 0 ? sum / static_cast<float>(count) : -1.0f;
}

std::string LinuxDeviceProbe::OperatingSystem() const {
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(Path(file));
        for (std::string line; std::getline(in, line);) {
            if (!line.starts_with("PRETTY_NAME=")) continue;
            // 12 is the length of "PRETTY_NAME=". The inner Trim exposes the quotes to
            // OsReleaseValue, the outer one removes blanks that were inside them. An empty name
            // lets the search go on.
            const std::string name = Trim(OsReleaseValue(Trim(line.substr(12))));
            if (!name.empty()) return name;
        }
    }
    // uname asks the running kernel, so this fallback does not depend on root_.
    utsname system{};
    if (uname(&system) == 0) return std::string(system.sysname) + " " + system.release;
    return "Linux";
}

std::string LinuxDeviceProbe::DeviceModel() const {
    std::string vendor = ReadLine(Path("/sys/devices/virtual/dmi/id/sys_vendor"));
    std::string product = ReadLine(Path("/sys/devices/virtual/dmi/id/product_name"));
    if (IsPlaceholder(vendor)) vendor.clear();
    if (IsPlaceholder(product)) product.clear();
    // Only the maker's first word is looked for in the product: "Dell" is found in "Dell XPS 13",
    // so the product stands alone, while "LENOVO" and "20XW" are joined.
    if (!product.empty()) {
        // Some makers repeat their name in the product ("Dell Inc." + "Dell XPS 13").
        if (vendor.empty() || product.find(vendor.substr(0, vendor.find(' '))) != std::string::npos) return product;
        return vendor + " " + product;
    }
    const std::string board = ReadLine(Path("/proc/device-tree/model"));
    if (!board.empty()) return board;
    return vendor.empty() ? "Linux PC" : vendor;
}

NetworkReachability LinuxDeviceProbe::Reachability() const {
    bool carrier = false;
    for (const auto& interface : Children(Path("/sys/class/net"))) {
        if (interface.filename() == "lo") continue;
        int type = 0;
        // Catches a loopback interface that is not called "lo".
        if (ParseNumber(ReadLine(interface / "type"), type) && type == kLoopbackDeviceType) continue;
        if (ReadLine(interface / "operstate") != "up") continue;
        std::string flagsText = ReadLine(interface / "flags");
        // Starts as up, so an interface without a flags file is judged by operstate alone. The
        // "0x" is cut off below because from_chars does not accept it.
        unsigned flags = kInterfaceUpFlag;
        if (flagsText.starts_with("0x")) ParseNumber(std::string_view(flagsText).substr(2), flags, 16);
        if (!(flags & kInterfaceUpFlag)) continue;
        // A LAN settles the answer at once. Mobile broadband is only remembered, since a later
        // interface may still be a LAN.
        if (!IsMobileBroadband(interface)) return NetworkReachability::ReachableViaLocalAreaNetwork;
        carrier = true;
    }
    return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork : NetworkReachability::NotReachable;
}

}  // namespace engine
