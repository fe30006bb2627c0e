/*
 * Turns the ad profile's JSON into per-format settings and gives formats their key and label
 * names. ParseMediationAdProfile walks the object twice: first the general keys, spread over the
 * five formats, then the format sections laid over them. Both passes share ReadFormatKey, which
 * checks one value and writes it or an error line. The first bad key ends the parse.
 */
#include "platform/sdk/MediationAdProfile.h"

#include <cmath>
#include <limits>

#include "platform/core/QuotedText.h"

namespace engine {

namespace {

// The formats FormatIndex searches; one left out here would have its section treated as a general
// key and rejected as unknown.
constexpr MediationAdFormat kFormats[kMediationFormatCount] = {
    MediationAdFormat::Interstitial, MediationAdFormat::Rewarded, MediationAdFormat::AppOpen,
    MediationAdFormat::Banner, MediationAdFormat::MRec};

// Takes finite numbers from 0 to 3600, both ends included. On failure out keeps its value and
// error names the key.
bool ReadSeconds(const nlohmann::json& v, const std::string& key, double& out, std::string& error) {
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0.0 || v.get<double>() > 3600.0) {
        error = key + " must be a number of seconds from 0 to 3600";
        return false;
    }
    out = v.get<double>();
    return true;
}

bool ReadName(const nlohmann::json& v, const std::string& key, std::string& out, bool allowEmpty, std::string& error) {
    // The type test comes first and short-circuits, because get<std::string> throws on a value
    // that is not a string. The limit of 64 counts bytes.
    bool ok = v.is_string() && (allowEmpty || !v.get<std::string>().empty()) && v.get<std::string>().size() <= 64;
    if (ok) {
        for (char c : v.get<std::string>()) {
            // Plain ASCII ranges, so the result does not depend on the locale, and any byte of a
            // non-ASCII character fails.
            bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
            if (!plain) ok = false;
        }
    }
    if (!ok) {
        error = key + " must be a name of letters, digits, '_' and '-' (at most 64)";
        return false;
    }
    out = v.get<std::string>();
    return true;
}

// One format's keys; `prefix` names where they sit for the error line.
bool ReadFormatKey(const std::string& key, const nlohmann::json& v, const std::string& prefix,
                   MediationFormatProfile& p, std::string& error) {
    // Joins the prefix and key for error lines, for example "ad profile rewarded.fill".
    const std::string where = prefix + key;
    if (key == "fill") {
        if (v.is_boolean()) {
            // A boolean is shorthand for certainty: true is a chance of 1.0 and false 0.0.
            p.fill = v.get<bool>() ? 1.0 : 0.0;
        } else if (v.is_number() && v.get<double>() >= 0.0 && v.get<double>() <= 1.0) {
            p.fill = v.get<double>();
        } else {
            error = where + " must be true, false or a chance from 0 to 1";
            return false;
        }
        return true;
    }
    if (key == "loadSeconds") return ReadSeconds(v, where, p.loadSeconds, error);
    if (key == "seconds") return ReadSeconds(v, where, p.seconds, error);
    if (key == "closeAfterSeconds") return ReadSeconds(v, where, p.closeAfterSeconds, error);
    // An error code or network name may not be empty, but an empty displayError is allowed below:
    // it means that showing succeeds, and lets a format section cancel a general one.
    if (key == "errorCode") return ReadName(v, where, p.errorCode, false, error);
    if (key == "displayError") return ReadName(v, where, p.displayError, true, error);
    if (key == "network") return ReadName(v, where, p.network, false, error);
    if (key == "revenue") {
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0.0 || v.get<double>() > 1000.0) {
            error = where + " must be a revenue in dollars from 0 to 1000";
            return false;
        }
        p.revenue = v.get<double>();
        return true;
    }
    if (key == "reward") {
        if (!v.is_boolean()) {
            error = where + " must be true or false";
            return false;
        }
        p.reward = v.get<bool>();
        return true;
    }
    // Unknown keys are errors and not skipped, so a misspelt setting is noticed. A new setting
    // needs its own branch above.
    error = "unknown key " + prefix + Quoted(key);
    return false;
}

// The result is also the position in MediationAdProfile::formats; -1 means the key is not a
// format's section and must not be used as an index.
int FormatIndex(const std::string& key) {
    for (MediationAdFormat f : kFormats) {
        if (key == MediationFormatKey(f)) return static_cast<int>(f);
    }
    return -1;
}

}  // namespace

// These names are both the section keys of the profile and the words in MediationSdk's call trace,
// so changing one affects both.
const char* MediationFormatKey(MediationAdFormat format) {
    switch (format) {
        case MediationAdFormat::Interstitial: return "interstitial";
        case MediationAdFormat::Rewarded: return "rewarded";
        case MediationAdFormat::AppOpen: return "appOpen";
        case MediationAdFormat::Banner: return "banner";
        case MediationAdFormat::MRec: return "mrec";
    }
    return "";
}

const char* MediationFormatLabel(MediationAdFormat format) {
    switch (format) {
        case MediationAdFormat::Interstitial: return "INTER";
        case MediationAdFormat::Rewarded: return "REWARDED";
        case MediationAdFormat::AppOpen: return "APPOPEN";
        case MediationAdFormat::Banner: return "BANNER";
        case MediationAdFormat::MRec: return "MREC";
    }
    return "";
}

// Starting values where a format differs from MediationFormatProfile's defaults. A general key
// still replaces them: a top-level "seconds" of 6 makes rewarded ads run 6 s, not 10.
MediationAdProfile::MediationAdProfile() {
    of(MediationAdFormat::Rewarded).seconds = 10.0;
    of(MediationAdFormat::Rewarded).closeAfterSeconds = 0.0;  // closable at once, unpaid until the end
    of(MediationAdFormat::AppOpen).seconds = 4.0;
    of(MediationAdFormat::AppOpen).closeAfterSeconds = 1.0;
}

bool ParseMediationAdProfile(const nlohmann::json& json, MediationAdProfile& out, std::string& error) {
    if (!json.is_object()) {
        error = "ad profile must be an object";
        return false;
    }
    // Filled on the side and moved to out at the end, so a failed parse leaves the caller's
    // profile untouched.
    MediationAdProfile p;
    // Defaults of every format first, then the per-format overrides over them.
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        if (key == "seed") {
            // The unsigned test refuses negative numbers and fractions, and the range is checked
            // at 64 bits before narrowing; 4294967296 would otherwise turn into 0.
            if (!it->is_number_unsigned() || it->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
                error = "ad profile seed must be a whole number from 0 to 4294967295";
                return false;
            }
            p.seed = it->get<std::uint32_t>();
        } else if (key == "initializes") {
            if (!it->is_boolean()) {
                error = "ad profile initializes must be true or false";
                return false;
            }
            p.initializes = it->get<bool>();
        } else if (key == "initSeconds") {
            if (!ReadSeconds(*it, "ad profile initSeconds", p.initSeconds, error)) return false;
        } else if (FormatIndex(key) < 0) {
            for (MediationFormatProfile& f : p.formats) {
                if (!ReadFormatKey(key, *it, "ad profile ", f, error)) return false;
            }
        }
    }
    // A separate pass, because nlohmann::json walks keys in sorted order. With "banner": {"fill":
    // 0} and a top-level "fill": 1, "banner" comes first, and a single pass would overwrite its 0
    // with 1.
    for (auto it = json.begin(); it != json.end(); ++it) {
        const int index = FormatIndex(it.key());
        if (index < 0) continue;
        if (!it->is_object()) {
            error = "ad profile " + Quoted(it.key()) + " must be an object";
            return false;
        }
        for (auto f = it->begin(); f != it->end(); ++f) {
            if (!ReadFormatKey(f.key(), *f, "ad profile " + it.key() + ".", p.formats[index], error)) return false;
        }
    }
    out = std::move(p);
    return true;
}

}  // namespace engine
