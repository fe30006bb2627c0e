/*
 * Builds a whole ad from one seed. A single generator is seeded once and drawn from for the hue,
 * then the name words, then the tagline and the action. All but one of the draws index a list, so
 * adding an entry to a list, or a draw ahead of others, changes what existing seeds give.
 */
#include "platform/sdk/AdCreative.h"

#include <array>
#include <cmath>
#include <random>

namespace engine {

namespace {

constexpr std::array kFirst{"Turbo", "Pixel", "Cosmic", "Lucky", "Mega", "Tiny", "Royal", "Ninja"};
constexpr std::array kSecond{"Karts", "Farm", "Puzzles", "Chef", "Tower", "Quest", "Golf", "Merge"};
constexpr std::array kTaglines{"Race your friends today!", "Over a million players!", "Can you beat level 10?",
                               "Relax and play offline.", "Build your own empire!", "Free to play, hard to stop!"};
constexpr std::array kActions{"Install", "Play now", "Get it free", "Try it"};

// HSV to RGB with h in turns from 0 to 1. For h = 0.5, hp is 3 and x equals c, so green and blue
// are full: cyan.
Color Hue(float h, float s, float v) {
    const float c = v * s;
    const float hp = h * 6.0f;
    const float x = c * (1.0f - std::abs(std::fmod(hp, 2.0f) - 1.0f));
    float r = 0, g = 0, b = 0;
    if (hp < 1) { r = c; g = x; }
    else if (hp < 2) { r = x; g = c; }
    else if (hp < 3) { g = c; b = x; }
    else if (hp < 4) { g = x; b = c; }
    else if (hp < 5) { r = x; b = c; }
    else { r = c; b = x; }
    const float m = v - c;
    return {r + m, g + m, b + m, 1.0f};
}

}  // namespace

AdCreative MakeAdCreative(std::uint32_t seed) {
    std::mt19937 rng(seed);
    auto pick = [&rng](const auto& list) { return list[rng() % list.size()]; };
    const float hue = static_cast<float>(rng() % 360) / 360.0f;
    AdCreative c;
    c.background = Hue(hue, 0.55f, 0.35f);
    float accentHue = hue + 0.45f;
    if (accentHue >= 1.0f) accentHue -= 1.0f;
    c.accent = Hue(accentHue, 0.8f, 0.95f);
    c.ink = Color(0.97f, 0.97f, 0.97f, 1.0f);
    // Dark text on a light accent, light text on a dark one.
    const float light = 0.2126f * c.accent.r + 0.7152f * c.accent.g + 0.0722f * c.accent.b;
    // A green accent weighs about 0.73 and takes dark text; a red one, about 0.35, takes light
    // text.
    c.actionInk = light > 0.5f ? Color(0.08f, 0.08f, 0.1f, 1.0f) : c.ink;
    c.product = std::string(pick(kFirst)) + " " + pick(kSecond);
    c.tagline = pick(kTaglines);
    c.action = pick(kActions);
    return c;
}

}  // namespace engine
