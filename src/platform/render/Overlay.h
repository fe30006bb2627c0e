#pragma once
// Screen-space drawing hooks. Each rendered frame runs every overlay between ImGui::NewFrame()
// and ImGui::Render(), lowest order first (ties in the order they were added). Headless runs
// never call them.
#include <functional>

struct ImFontAtlas;

namespace engine {

// Returns an id for RemoveOverlay. A null draw function is ignored and returns 0.
int AddOverlay(int order, std::function<void()> draw);
// Unknown ids are ignored; removing from inside a draw function is safe.
void RemoveOverlay(int id);

// Runs once for each font atlas the renderer builds for its ImGui context, after its own
// default font and before the atlas is rasterised: modules add the fonts they draw with here.
// It may run on a worker thread, with no ImGui context current: use the atlas given.
void AddFontSetup(std::function<void(ImFontAtlas&)> setup);

namespace overlays {
// Runs every overlay once (the renderer calls this inside an ImGui frame). An overlay that
// throws is logged as an error; `onFailure` then runs so the caller can tidy up after it.
void DrawAll(const std::function<void()>& onFailure = {});
int Count();
void RunFontSetups(ImFontAtlas& atlas);
}  // namespace overlays

}  // namespace engine
