/*
 * Paints the UI into ImGui's background draw list and manages the font it uses. DrawUi wraps the
 * list in an ImGuiPainter, and PaintUi walks the graphics in the order CollectDrawnGraphics
 * returns, handing each its rectangle and tint. UI rectangles have y growing upwards while ImGui's
 * grows downwards from the top, so the painter flips the points it emits. The loaded font is
 * shared state: DrawText and UiFontHasGlyphs both reach it through UiFont.
 */
#include "platform/ui/UiDraw.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>

#include <imgui.h>
#include <imgui_internal.h>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiTraversal.h"

namespace engine {
namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The font is kept with the atlas that owns it, so UiFont can tell whether it belongs to the
// current ImGui context.
struct LoadedFont {
    const ImFontAtlas* atlas = nullptr;
    ImFont* font = nullptr;
};
LoadedFont loadedFont;

// Prefers the loaded font if the current context uses its atlas, then ImGui's current font, then
// the atlas' first. Null only when none of these exists, so callers must check.
ImFont* UiFont() {
    if (loadedFont.font && loadedFont.atlas == ImGui::GetIO().Fonts) return loadedFont.font;
    if (ImFont* current = ImGui::GetFont()) return current;
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    return atlas->Fonts.empty() ? nullptr : atlas->Fonts[0];
}

ImU32 ToImColor(const Color& c) {
    // Clamped before scaling, so a channel above 1 cannot spill into its neighbour in the packed
    // colour; 0.5 becomes 128.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

class ImGuiPainter : public UiPainter {
public:
    ImGuiPainter(ImDrawList& list, float screenHeight) : list_(list), height_(screenHeight) {}

    void FillRect(const UiRect& r, const Color& color, float rounding) override {
        list_.AddRectFilled(TopLeft(r), BottomRight(r), ToImColor(color), rounding);
    }

    // One convex outline: slices would leave their anti-aliased seams across the disc.
    void FillEllipse(const UiRect& r, const Color& color) override {
        const glm::vec2 c = r.center();
        const glm::vec2 radius = r.size() * 0.5f;
        constexpr int kSegments = 48;
        for (int k = 0; k < kSegments; ++k) {
            const float a = static_cast<float>(k) / kSegments * 2.0f * 3.14159265f;
            list_.PathLineTo(Flip(c + glm::vec2(std::cos(a), std::sin(a)) * radius));
        }
        // Fills the outline gathered by PathLineTo and clears the path, so the next shape starts
        // empty.
        list_.PathFillConvex(ToImColor(color));
    }

    void FillPie(const UiRect& r, float startDegrees, float sweepDegrees, const Color& color) override {
        if (std::abs(sweepDegrees) >= 360.0f) {
            FillEllipse(r, color);
            return;
        }
        // Convex fill needs convex pieces: slices of at most 90 degrees.
        int slices = std::max(1, static_cast<int>(std::ceil(std::abs(sweepDegrees) / 90.0f)));
        // Keeps the sign of the sweep: -200 degrees makes 3 slices of about -66.7 each.
        float per = sweepDegrees / static_cast<float>(slices);
        glm::vec2 c = r.center();
        glm::vec2 radius = r.size() * 0.5f;
        constexpr int kSegmentsPerSlice = 12;
        for (int s = 0; s < slices; ++s) {
            list_.PathLineTo(Flip(c));
            // The end point is included, so a slice finishes on the angle where the next one
            // starts and no gap opens between them.
            for (int k = 0; k <= kSegmentsPerSlice; ++k) {
                float a = (startDegrees + per * (static_cast<float>(s) + static_cast<float>(k) / kSegmentsPerSlice)) *
                          3.14159265f / 180.0f;
                list_.PathLineTo(Flip(c + glm::vec2(std::cos(a), std::sin(a)) * radius));
            }
            list_.PathFillConvex(ToImColor(color));
        }
    }

    void DrawText(const UiRect& r, std::string_view utf8, float pixelSize, TextAnchor alignment, const Color& color,
                  bool wrap) override {
        ImFont* font = UiFont();
        if (!font || pixelSize <= 0.0f) return;
        const char* begin = utf8.data();
        const char* end = utf8.data() + utf8.size();
        // ImGui reads 0 as no wrapping, so a wrapped label in a rectangle of no width still needs
        // a positive number.
        float wrapWidth = wrap ? std::max(r.width(), 1.0f) : 0.0f;
        ImVec2 size = font->CalcTextSizeA(pixelSize, FLT_MAX, wrapWidth, begin, end);
        // The anchor value is read as a cell of a 3 by 3 grid, row by row from the top left, so
        // the order of the enumerators matters. Value 5 is column 2, row 1: all the spare width
        // goes to the left and half the spare height above.
        int column = static_cast<int>(alignment) % 3;
        int row = static_cast<int>(alignment) / 3;
        ImVec2 topLeft = TopLeft(r);
        float x = topLeft.x + (r.width() - size.x) * 0.5f * static_cast<float>(column);
        float y = topLeft.y + (r.height() - size.y) * 0.5f * static_cast<float>(row);
        // Whole pixels keep the glyphs from blurring.
        list_.AddText(font, pixelSize, ImVec2(std::floor(x), std::floor(y)), ToImColor(color), begin, end, wrapWidth);
    }

private:
    ImVec2 Flip(glm::vec2 p) const { return {p.x, height_ - p.y}; }
    // The top edge is max.y before the flip: on a screen 1080 high, a rectangle reaching y = 1000
    // starts 80 from the top.
    ImVec2 TopLeft(const UiRect& r) const { return {r.min.x, height_ - r.max.y}; }
    ImVec2 BottomRight(const UiRect& r) const { return {r.max.x, height_ - r.min.y}; }

    ImDrawList& list_;
    float height_;
};

// Multiplies the tints of the active Selectables on the object; a disabled one adds nothing, and
// with none the result is white.
Color TintOf(const GameObject& object, const Graphic& graphic) {
    Color tint = Color::White();
    for (const auto& c : object.components()) {
        if (auto* s = dynamic_cast<const Selectable*>(c.get()); s && s->isActiveAndEnabled()) {
            tint = MultiplyColors(tint, s->TintFor(graphic));
        }
    }
    return tint;
}

}  // namespace

void PaintUi(UiPainter& painter) {
    // Must come before the rectangles are read, since grids place their children here.
    UiModule::ApplyLayouts();
    for (const DrawnGraphic& d : CollectDrawnGraphics()) {
        UiRect rect = d.graphic->screenRect();
        if (rect.empty()) continue;
        d.graphic->Paint(painter, rect, TintOf(*d.object, *d.graphic));
    }
}

void DrawUi() {
    if (!ImGui::GetCurrentContext()) return;
    ImGuiPainter painter(*ImGui::GetBackgroundDrawList(), static_cast<float>(Input::screenHeight()));
    PaintUi(painter);
}

bool LoadUiFont(ImFontAtlas& atlas, float pixelSize) {
    // Forgotten first: a later atlas may be built where an old one was.
    loadedFont = {};
    if (!std::filesystem::exists(kFontPath)) return false;
    if (atlas.Fonts.empty()) atlas.AddFontDefault();  // keep ImGui's own font as the default
    ImFont* font = atlas.AddFontFromFileTTF(kFontPath, pixelSize, nullptr, atlas.GetGlyphRangesDefault());
    if (!font) return false;
    // Reached only on success; after a failure loadedFont stays empty and UiFont falls back.
    loadedFont = {&atlas, font};
    return true;
}

bool LoadUiFont(float pixelSize) {
    return ImGui::GetCurrentContext() && LoadUiFont(*ImGui::GetIO().Fonts, pixelSize);
}

// An empty string passes as long as there is a font.
bool UiFontHasGlyphs(std::string_view utf8) {
    if (!ImGui::GetCurrentContext()) return false;
    ImFont* font = UiFont();
    if (!font) return false;
    const char* p = utf8.data();
    const char* end = p + utf8.size();
    while (p < end) {
        unsigned int c = 0;
        int n = ImTextCharFromUtf8(&c, p, end);
        // Without progress the loop would never end.
        if (n <= 0) return false;
        p += n;
        if (c == '\n' || c == ' ') continue;
        // The ordinary lookup would return the fallback glyph and hide a missing character.
        if (!font->FindGlyphNoFallback(static_cast<ImWchar>(c))) return false;
    }
    return true;
}

}  // namespace engine
