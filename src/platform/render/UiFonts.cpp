#include "platform/render/UiFonts.h"

#include <filesystem>
#include <future>

#include <fmt/format.h>
#include <imgui.h>

#include "platform/core/Debug.h"
#include "platform/render/Overlay.h"

namespace engine {

namespace {
constexpr float kBaseFontPixels = 18.0f;
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Latin with accents, Greek and Cyrillic, and the punctuation the game's texts use.
const ImWchar kGlyphRanges[] = {
    0x0020, 0x00FF, 0x0100, 0x017F, 0x0370, 0x03FF, 0x0400, 0x04FF, 0x2000, 0x206F, 0x2190, 0x21FF, 0x25A0, 0x25FF, 0,
};

void LoadBaseFont(ImFontAtlas& atlas, float dpi) {
    float pixels = kBaseFontPixels * std::max(dpi / 96.0f, 1.0f);
    std::error_code ec;
    if (std::filesystem::exists(kFontPath, ec)) {
        if (atlas.AddFontFromFileTTF(kFontPath, pixels, nullptr, kGlyphRanges)) return;
    }
    Debug::LogWarning(fmt::format("font {} not found; using ImGui's built-in font", kFontPath));
    ImFontConfig config;
    config.SizePixels = pixels;
    atlas.AddFontDefault(&config);
}

struct Pending {
    float dpi = 0.0f;
    std::future<UiFontAtlas> atlas;
};
Pending pending;
}  // namespace

void UiFontAtlasDeleter::operator()(ImFontAtlas* atlas) const { delete atlas; }

UiFontAtlas BuildUiFontAtlas(float dpi) {
    UiFontAtlas atlas(new ImFontAtlas());
    // Only the rows the glyphs fill: the first frame uploads the whole texture.
    atlas->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    LoadBaseFont(*atlas, dpi);
    overlays::RunFontSetups(*atlas);
    // Rasterised here, off the first frame. The renderer uploads the coverage alone (a quarter
    // of RGBA), so nothing asks for the RGBA copy.
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas->GetTexDataAsAlpha8(&pixels, &width, &height);
    return atlas;
}

void StartUiFontAtlas(float dpi) {
    pending.dpi = dpi;
    pending.atlas = std::async(std::launch::async, [dpi] { return BuildUiFontAtlas(dpi); });
}

UiFontAtlas TakeUiFontAtlas(float dpi) {
    if (!pending.atlas.valid()) return nullptr;
    UiFontAtlas atlas = pending.atlas.get();
    if (pending.dpi != dpi) return nullptr;
    return atlas;
}

}  // namespace engine
