#pragma once
// A made-up advertisement for the ad stand-ins to draw: colours, a product name and a line of
// copy picked from a seed, so the same seed always draws the same ad.
#include <cstdint>
#include <string>

#include "platform/render/Color.h"

namespace engine {

struct AdCreative {
    Color background;
    Color accent;
    Color ink;              // text on the background
    Color actionInk;        // text on the accent
    std::string product;    // "Turbo Karts"
    std::string tagline;    // "Race your friends today!"
    std::string action;     // "Install", "Play now"...
};

AdCreative MakeAdCreative(std::uint32_t seed);

}  // namespace engine
