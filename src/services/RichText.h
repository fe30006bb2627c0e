#pragma once
// Colour tags around log text, as the ad and services logs write them:
// "<color=c>[<b>]text[</b>]</color>".
#include <string>
#include <string_view>

namespace services {

inline std::string Colorize(std::string_view text, std::string_view colour, bool bold = false) {
    std::string out = "<color=" + std::string(colour) + ">";
    if (bold) out += "<b>";
    out += text;
    if (bold) out += "</b>";
    out += "</color>";
    return out;
}

}  // namespace services
