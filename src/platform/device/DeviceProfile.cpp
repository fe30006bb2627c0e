/*
 * Turns JSON text into a DeviceProfile whose fields stay empty for keys that are left out.
 * LoadFile and Parse both go through ParseInto, which finds each key in the Readers table and lets
 * its reader check and store the value. A reader reports a fault by returning a text; ParseInto
 * puts the key in front of it, and the public methods put the source in front of that. The first
 * fault ends the parse.
 */
#include "platform/device/DeviceProfile.h"

#include <fmt/format.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/InputFile.h"
#include "platform/core/QuotedText.h"
#include "platform/device/OsBridge.h"
#include "platform/device/SystemInfo.h"

namespace engine {
namespace {

using nlohmann::json;

// Reads one key into the profile; returns an error text, or empty when the value is fine.
using FieldReader = std::string (*)(const json& value, DeviceProfile& out);

std::string ReadInt(const json& value, std::optional<int>& out, int minimum) {
    // Judged by how the number is written: 4 passes, 4.0 is a float to nlohmann and is refused.
    if (!value.is_number_integer()) return "must be a whole number";
    // Read wide so that the range check sees the real number: 3000000000 gets the error text
    // instead of being cut down to an int.
    const auto n = value.get<long long>();
    if (n < minimum || n > std::numeric_limits<int>::max()) {
        return fmt::format("must be from {} to {}", minimum, std::numeric_limits<int>::max());
    }
    out = static_cast<int>(n);
    return {};
}

std::string ReadText(const json& value, std::optional<std::string>& out, bool allowEmpty = true) {
    if (!value.is_string()) return "must be a string";
    // The string check above has to come first, because get_ref throws on a value of another type.
    if (!allowEmpty && value.get_ref<const std::string&>().empty()) return "must not be empty";
    out = value.get<std::string>();
    return {};
}

std::string ReadReachability(const json& value, DeviceProfile& out) {
    if (value.is_number_integer()) {
        const auto n = value.get<long long>();
        // Checked before the cast, which would turn 7 into a value that matches no enumerator.
        if (n < 0 || n > 2) return "must be 0, 1 or 2";
        out.internetReachability = static_cast<NetworkReachability>(n);
        return {};
    }
    if (value.is_string()) {
        // An unknown name leaves this field empty and falls through to the error text below;
        // ParseInto then drops the whole profile.
        out.internetReachability = ParseNetworkReachability(value.get<std::string>());
        if (out.internetReachability) return {};
    }
    return "must be NotReachable, ReachableViaCarrierDataNetwork or ReachableViaLocalAreaNetwork";
}

std::string ReadPermissions(const json& value, DeviceProfile& out) {
    if (!value.is_object()) return R"(must be an object of permission names to "granted", "denied" or "unreadable")";
    for (const auto& [name, state] : value.items()) {
        // A state that is not a string becomes empty text, so it goes through the same name checks
        // as a wrong word and get cannot throw.
        const std::string text = state.is_string() ? state.get<std::string>() : std::string();
        if (text == "unreadable") {
            // The entry is kept with nothing in it, which differs from having no entry:
            // OsBridge::CheckPermission returns nothing for the first and Denied for the second.
            out.permissions[name] = std::nullopt;
        } else if (auto parsed = ParsePermissionState(text)) {
            out.permissions[name] = parsed;
        } else {
            return fmt::format(R"({} must be "granted", "denied" or "unreadable")", Quoted(name));
        }
    }
    return {};
}

const std::map<std::string_view, FieldReader>& Readers() {
    // The last argument of ReadInt is the smallest value allowed. A refreshRate of 0 is therefore
    // refused, while a memory size of 0 is accepted. The map is sorted by key, and so is the list
    // of known keys in the error text.
    static const std::map<std::string_view, FieldReader> readers = {
        {"systemMemorySize", [](const json& v, DeviceProfile& p) { return ReadInt(v, p.systemMemorySize, 0); }},
        {"graphicsMemorySize", [](const json& v, DeviceProfile& p) { return ReadInt(v, p.graphicsMemorySize, 0); }},
        {"processorCount", [](const json& v, DeviceProfile& p) { return ReadInt(v, p.processorCount, 1); }},
        {"refreshRate", [](const json& v, DeviceProfile& p) { return ReadInt(v, p.refreshRate, 1); }},
        {"dpi",
         [](const json& v, DeviceProfile& p) -> std::string {
             // Read into a local first, so a refused number does not reach the profile.
             float dpi = 0.0f;
             if (!JsonToFloat(v, dpi) || dpi < 0.0f) return "must be a number of 0 or more, within the float range";
             p.dpi = dpi;
             return {};
         }},
        {"batteryLevel",
         [](const json& v, DeviceProfile& p) -> std::string {
             if (!v.is_number()) return "must be a number from 0 to 1, or -1 for no battery";
             const double level = v.get<double>();
             // Compared as a double before narrowing. Below zero only exactly -1 passes: -0.5 and
             // 1.01 are both refused.
             if (level > 1.0 || (level < 0.0 && level != -1.0)) return "must be from 0 to 1, or -1 for no battery";
             p.batteryLevel = static_cast<float>(level);
             return {};
         }},
        {"operatingSystem", [](const json& v, DeviceProfile& p) { return ReadText(v, p.operatingSystem); }},
        {"deviceModel", [](const json& v, DeviceProfile& p) { return ReadText(v, p.deviceModel); }},
        {"deviceUniqueIdentifier",
         [](const json& v, DeviceProfile& p) { return ReadText(v, p.deviceUniqueIdentifier, false); }},
        {"applicationVersion", [](const json& v, DeviceProfile& p) { return ReadText(v, p.applicationVersion, false); }},
        {"internetReachability", ReadReachability},
        {"osLevel",
         [](const json& v, DeviceProfile& p) -> std::string {
             // null sets the flag and leaves osLevel empty. Without the flag,
             // OsBridge::ApplyProfile could not tell null from a missing key, for which it uses
             // its default level.
             p.osLevelUnreadable = v.is_null();
             return p.osLevelUnreadable ? std::string() : ReadInt(v, p.osLevel, 1);
         }},
        {"permissions", ReadPermissions},
        {"permissionAnswer",
         [](const json& v, DeviceProfile& p) -> std::string {
             p.permissionAnswer = v.is_string() ? ParsePermissionState(v.get<std::string>()) : std::nullopt;
             return p.permissionAnswer ? std::string() : R"(must be "granted" or "denied")";
         }},
    };
    return readers;
}

bool ParseInto(std::string_view text, DeviceProfile& out, std::string& error) {
    json document;
    if (!ParseJsonInput(text, document, error)) return false;
    if (!document.is_object()) {
        error = "must be a JSON object of device facts";
        return false;
    }
    // Filled here and moved to out only after the last key, so a failed parse leaves the caller's
    // profile as it was.
    DeviceProfile profile;
    const auto& readers = Readers();
    // nlohmann keeps object keys sorted, so with faults in both "dpi" and "osLevel" the one in
    // "dpi" is reported.
    for (const auto& [key, value] : document.items()) {
        const auto reader = readers.find(key);
        if (reader == readers.end()) {
            std::string known;
            for (const auto& [name, unused] : readers) known += known.empty() ? std::string(name) : ", " + std::string(name);
            error = fmt::format("unknown key {} (known keys: {})", Quoted(key), known);
            return false;
        }
        // Exceptions from a reader become an error text as well, since callers learn of faults
        // through the return value.
        try {
            if (std::string fault = reader->second(value, profile); !fault.empty()) {
                error = fmt::format("\"{}\" {}", key, fault);
                return false;
            }
        } catch (const std::exception& e) {
            error = fmt::format("\"{}\": {}", key, e.what());
            return false;
        }
    }
    out = std::move(profile);
    return true;
}

}  // namespace

bool DeviceProfile::Parse(std::string_view json, DeviceProfile& out, std::string& error) {
    if (ParseInto(json, out, error)) return true;
    error = "device profile: " + error;
    return false;
}

bool DeviceProfile::LoadFile(const std::filesystem::path& file, DeviceProfile& out, std::string& error) {
    std::string text;
    // ParseInto runs only if the file was read, so error holds the text of whichever step failed
    // when the path is added below.
    if (ReadInputFile(file, text, error) && ParseInto(text, out, error)) return true;
    error = fmt::format("device profile {}: {}", Quoted(file.string()), error);
    return false;
}

void ApplyDeviceProfile(const DeviceProfile& profile) {
    SystemInfo::ApplyProfile(profile);
    OsBridge::ApplyProfile(profile);
}

}  // namespace engine
