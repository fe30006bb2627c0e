#pragma once
// How a mesh's surface is coloured. Patterns are drawn procedurally in world space, so a
// ground or wall made of one big primitive still reads with scale and motion.
#include "platform/render/Color.h"

namespace engine {

enum class SurfacePattern {
    None,     // flat colour
    Checker,  // squares of `color` and `patternColor`
    Grid,     // lines of `patternColor` on `color`
};

struct Material {
    Color color = Color::White();                       // base colour (times vertex colours)
    SurfacePattern pattern = SurfacePattern::None;
    Color patternColor = Color(0.2f, 0.2f, 0.2f, 1.0f); // second colour of the pattern
    float patternScale = 1.0f;                          // size of one cell (m)
    float lineWidth = 0.05f;                            // grid line width (m)
    bool unlit = false;                                 // ignore light and shadow (markings, signs)
    float emission = 0.0f;                              // extra self-lighting 0..1

    static Material Solid(Color c) { return Material{c}; }
    static Material Checker(Color a, Color b, float cell = 1.0f) {
        Material m{a};
        m.pattern = SurfacePattern::Checker;
        m.patternColor = b;
        m.patternScale = cell;
        return m;
    }
    static Material GridLines(Color base, Color lines, float cell = 1.0f, float width = 0.05f) {
        Material m{base};
        m.pattern = SurfacePattern::Grid;
        m.patternColor = lines;
        m.patternScale = cell;
        m.lineWidth = width;
        return m;
    }
};

}  // namespace engine
