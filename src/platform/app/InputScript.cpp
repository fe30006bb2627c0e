/*
 * Turns the JSON text of an input script into entries in time order, then plays them back against
 * a clock. Load reads the file and hands its text to Parse, which checks each list item through
 * ParseEntry and gives up at the first bad one. The player keeps a single index into the sorted
 * list, so delivery relies on that order, and an entry once passed is not delivered again.
 */
#include "platform/app/InputScript.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/InputFile.h"
#include "platform/core/QuotedText.h"

namespace engine {

namespace {

// Fills `entry` while checking, so after a false return it may be half filled and must be dropped.
// `why` is worded to follow the entry's index in Parse's message.
bool ParseEntry(const nlohmann::json& item, const std::function<bool(const std::string&)>& isKnownKey,
                InputScriptEntry& entry, std::string& why) {
    if (!item.is_object()) {
        why = "is not an object";
        return false;
    }
    // The `contains` test must come first: reading a missing member of a const JSON object with []
    // is undefined behaviour.
    if (!item.contains("t") || !item["t"].is_number() || item["t"].get<double>() < 0.0) {
        why = "needs a time \"t\" of 0 or more seconds";
        return false;
    }
    entry.t = item["t"].get<double>();
    // Each test counts as 0 or 1, so an item with both "key" and "click" sums to 2 and is refused,
    // as is one with none. The last branch below can therefore take "click" as present.
    int kinds = static_cast<int>(item.contains("key")) + static_cast<int>(item.contains("axis")) +
                static_cast<int>(item.contains("click"));
    if (kinds != 1) {
        why = "needs exactly one of \"key\", \"axis\" or \"click\"";
        return false;
    }
    if (item.contains("key")) {
        entry.kind = InputScriptEntry::Kind::Key;
        if (!item["key"].is_string()) {
            why = fmt::format("needs a key name, not a {}", item["key"].type_name());
            return false;
        }
        if (!isKnownKey(item["key"].get<std::string>())) {
            why = fmt::format("names an unknown key {}", Quoted(item["key"].get<std::string>()));
            return false;
        }
        if (!item.contains("down") || !item["down"].is_boolean()) {
            why = "needs \"down\": true or false";
            return false;
        }
        entry.name = item["key"].get<std::string>();
        entry.down = item["down"].get<bool>();
    } else if (item.contains("axis")) {
        entry.kind = InputScriptEntry::Kind::Axis;
        if (!item["axis"].is_string() || !item.contains("value") || !item["value"].is_number()) {
            why = "needs an axis name and a numeric \"value\"";
            return false;
        }
        // A JSON number can be too large for the entry's float: 1e39 is a valid double but lies
        // beyond the float maximum of about 3.4e38.
        if (!JsonToFloat(item["value"], entry.value)) {
            why = "has a \"value\" outside the range of a float";
            return false;
        }
        entry.name = item["axis"].get<std::string>();
    } else {
        entry.kind = InputScriptEntry::Kind::Click;
        if (!item["click"].is_string() || item["click"].get<std::string>().empty()) {
            why = "needs a button name";
            return false;
        }
        entry.name = item["click"].get<std::string>();
    }
    return true;
}

}  // namespace

bool InputScript::Parse(const std::string& text, const std::function<bool(const std::string&)>& isKnownKey,
                        InputScript& out, std::string& error) {
    nlohmann::json doc;
    if (!ParseJsonInput(text, doc, error)) {
        error = "input script " + error;
        return false;
    }
    if (!doc.is_array()) {
        error = "input script must be a JSON list of entries";
        return false;
    }
    // Entries gather in a local script, so a failure part way leaves `out` as it was.
    InputScript script;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        InputScriptEntry entry;
        std::string why;
        if (!ParseEntry(doc[i], isKnownKey, entry, why)) {
            error = fmt::format("input script entry {} {}", i, why);
            return false;
        }
        script.entries.push_back(std::move(entry));
    }
    // Stability keeps entries of equal time in file order: a press and a release of one key, both
    // at t=1, arrive as written.
    std::stable_sort(script.entries.begin(), script.entries.end(),
                     [](const InputScriptEntry& a, const InputScriptEntry& b) { return a.t < b.t; });
    out = std::move(script);
    return true;
}

bool InputScript::Load(const std::filesystem::path& path, const std::function<bool(const std::string&)>& isKnownKey,
                       InputScript& out, std::string& error) {
    std::string text;
    if (!ReadInputFile(path, text, error)) {
        error = fmt::format("cannot read input script {}: {}", Quoted(path.string()), error);
        return false;
    }
    if (Parse(text, isKnownKey, out, error)) return true;
    error = fmt::format("{} ({})", error, Quoted(path.string()));
    return false;
}

void InputScriptPlayer::Advance(double clock) {
    // The tolerance absorbs rounding in a clock summed from frame deltas: at 0.9999999999 an entry
    // with t=1.0 is already due instead of coming a frame late.
    while (next_ < script_.entries.size() && script_.entries[next_].t <= clock + 1e-9) {
        // The index moves on before the sink is called, so a click that finds no button is warned
        // about once and not retried.
        const InputScriptEntry& e = script_.entries[next_++];
        switch (e.kind) {
            case InputScriptEntry::Kind::Key:
                if (sink_.key) sink_.key(e.name, e.down);
                break;
            case InputScriptEntry::Kind::Axis:
                if (sink_.axis) sink_.axis(e.name, e.value);
                break;
            case InputScriptEntry::Kind::Click:
                if (!sink_.click || !sink_.click(e.name)) {
                    Debug::LogWarning(fmt::format("input script: no active button named {} at t={}", Quoted(e.name), e.t));
                }
                break;
        }
    }
}

}  // namespace engine
