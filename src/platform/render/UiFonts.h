#pragma once
// The UI's font atlas: ImGui's own font, the base UI font sized for the display, then every
// font setup (AddFontSetup), rasterised. Building it is most of what the UI's first frame
// costs, so a window can have it built on a worker thread while the window itself is made.
#include <memory>

struct ImFontAtlas;

namespace engine {

struct UiFontAtlasDeleter {
    void operator()(ImFontAtlas* atlas) const;
};
using UiFontAtlas = std::unique_ptr<ImFontAtlas, UiFontAtlasDeleter>;

// Builds the atlas for a display of `dpi` here and now.
UiFontAtlas BuildUiFontAtlas(float dpi);
// Starts BuildUiFontAtlas(dpi) on a worker thread (the one started before is dropped).
void StartUiFontAtlas(float dpi);
// The atlas started for `dpi`, once built (waits for it); null when none was started, or when
// it was for another display (then it is dropped).
UiFontAtlas TakeUiFontAtlas(float dpi);

}  // namespace engine
