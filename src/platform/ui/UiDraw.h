#pragma once
// Drawing the UI. The window calls DrawUi inside its ImGui frame (as an overlay); headless
// runs never draw, and the widgets behave the same without it.
#include <string_view>

struct ImFontAtlas;

namespace engine {

class UiPainter;

// Lays out grids, then paints every canvas in draw order.
void PaintUi(UiPainter& painter);
// Paints with ImGui's background draw list, so ImGui windows (overlays, debug) stay on top.
// Needs a current ImGui context inside NewFrame/Render; io.DisplaySize must match the size
// given to Input::SetScreenSize.
void DrawUi();
// Adds the UI font (DejaVu Sans, Latin-1 included, so "°" shows) to the current ImGui
// context's atlas. Call after ImGui::CreateContext and before the renderer builds the font
// texture. Without it (or when the file is missing) the UI uses ImGui's default font.
bool LoadUiFont(float pixelSize = 48.0f);
// The same on a given atlas, which needs no ImGui context (a font setup, AddFontSetup).
bool LoadUiFont(ImFontAtlas& atlas, float pixelSize = 48.0f);
// Whether the UI font of the current ImGui context has a glyph for every character (needs
// a built atlas). For tests and start-up checks.
bool UiFontHasGlyphs(std::string_view utf8);

}  // namespace engine
