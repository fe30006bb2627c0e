/*
 * Turns settings into display text, checking the key for privacy before the value is read.
 */
#include "platform/store/Setting.h"

#include <fmt/format.h>

#include "platform/store/PrivateSettingKeys.h"

namespace engine {

std::string SettingEntry::DisplayValue() const {
    if (PrivateSettingKeys::Contains(key)) return "<hidden>";
    switch (Kind()) {
        case SettingKind::Int: return fmt::format("{}", std::get<int>(value));
        case SettingKind::Float: return fmt::format("{}", std::get<float>(value));
        // The quotes tell the string "5" from the int 5; quotes inside the text are not escaped.
        case SettingKind::String: return fmt::format("\"{}\"", std::get<std::string>(value));
    }
    // Reached when the kind matches no case, as for a variant left without a value.
    return {};
}

std::string_view SettingKindName(SettingKind kind) {
    switch (kind) {
        case SettingKind::Int: return "int";
        case SettingKind::Float: return "float";
        case SettingKind::String: return "string";
    }
    return "?";
}

}  // namespace engine
