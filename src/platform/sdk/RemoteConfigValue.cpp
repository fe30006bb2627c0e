/*
 * Turns the text of a configuration value into a number or a switch, trimming white space first
 * and throwing std::invalid_argument when the whole text does not fit.
 */
#include "platform/sdk/RemoteConfigValue.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace engine {

namespace {
// The casts matter: isspace is undefined for negative char values. Blank text comes back empty.
std::string Trimmed(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}
}  // namespace

double RemoteConfigValue::DoubleValue() const {
    const std::string t = Trimmed(text);
    if (t.empty()) throw std::invalid_argument("not a number: empty");
    for (char c : t) {
        // Only decimal notation: no hex, no "inf" or "nan" spelled out.
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-' && c != '+' && c != '.' && c != 'e' && c != 'E') {
            throw std::invalid_argument("not a number");
        }
    }
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The end check refuses leftovers as in "1-2", where strtod stops after the 1; ERANGE refuses
    // "1e999".
    if (end != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(v)) throw std::invalid_argument("not a number");
    return v;
}

// " Yes " becomes "yes" and is true; other numbers, such as "2" or "1.0", throw instead of
// counting as true.
bool RemoteConfigValue::BooleanValue() const {
    std::string t = Trimmed(text);
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "true" || t == "1" || t == "yes" || t == "on") return true;
    if (t == "false" || t == "0" || t == "no" || t == "off") return false;
    throw std::invalid_argument("not a switch");
}

}  // namespace engine
