/*
 * Converts between KeyCode values and text through one name table whose positions are the
 * enumerator values. Going to text is a bounds-checked lookup; going from text tries a single
 * digit, then the table, then the aliases, and the first match wins.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

// The order must match the KeyCode enumerators, because both conversions use the position as the
// value. Too few entries would still compile and leave empty names at the end.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "Space", "Return", "Escape", "LeftShift", "RightShift", "LeftControl", "Tab", "Backspace",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Mouse0", "Mouse1", "Mouse2",
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

struct Alias {
    std::string_view name;
    KeyCode key;
};
constexpr std::array<Alias, 5> kAliases = {{
    {"Up", KeyCode::UpArrow},
    {"Down", KeyCode::DownArrow},
    {"Left", KeyCode::LeftArrow},
    {"Right", KeyCode::RightArrow},
    {"Enter", KeyCode::Return},
}};

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    int index = static_cast<int>(key);
    if (index < 0 || index >= kKeyCodeCount) return kNames[0];
    return kNames[static_cast<std::size_t>(index)];
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        // Relies on Alpha0 to Alpha9 being consecutive: '7' gives Alpha0 + 7, which is Alpha7.
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    }
    // Starts at 1 so that "None" is not found and ends up as an empty result.
    for (int i = 1; i < kKeyCodeCount; ++i) {
        if (EqualsIgnoreCase(name, kNames[static_cast<std::size_t>(i)])) return static_cast<KeyCode>(i);
    }
    for (const Alias& alias : kAliases) {
        if (EqualsIgnoreCase(name, alias.name)) return alias.key;
    }
    return std::nullopt;
}

}  // namespace engine
