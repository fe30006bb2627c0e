/*
 * Holds four floats, opaque white by default, and converts them to glm vectors or a packed
 * integer. Construction does not clamp, so values outside 0..1 are kept as they are until ToAbgr32
 * limits them while packing.
 */
#pragma once
// A linear RGBA colour with components in 0..1.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct Color {
    float r = 1.0f;  // red 0..1
    float g = 1.0f;  // green 0..1
    float b = 1.0f;  // blue 0..1
    float a = 1.0f;  // opacity 0..1

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    // From 0..255 byte components.
    static constexpr Color FromBytes(int red, int green, int blue, int alpha = 255) {
        // The float divisor keeps the fraction: 128 gives about 0.502, where integer division
        // would give 0.
        return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
    }
    static Color Lerp(const Color& from, const Color& to, float t);

    glm::vec3 rgb() const { return {r, g, b}; }
    glm::vec4 rgba() const { return {r, g, b, a}; }
    // Packed as 0xAABBGGRR, the byte order ImGui's draw lists take.
    unsigned int ToAbgr32() const;

    // Compares the floats exactly, so a computed colour can differ from a constant it looks equal
    // to.
    friend constexpr bool operator==(const Color&, const Color&) = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // Black underneath: halfway from here to White is half-opaque grey, not half-opaque white.
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Grey() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color Cyan() { return {0, 1, 1, 1}; }
    static constexpr Color Magenta() { return {1, 0, 1, 1}; }
    static constexpr Color Orange() { return {1, 0.5f, 0, 1}; }
};

}  // namespace engine
