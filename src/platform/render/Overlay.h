#pragma once
// Screen-space drawing hooks. Each rendered frame runs every overlay between ImGui::NewFrame()
// and ImGui::Render(), lowest order first (ties in the order they were added). Headless runs
// never call them.
#include <functional>

namespace engine {

// Returns an id for RemoveOverlay. A null draw function is ignored and returns 0.
int AddOverlay(int order, std::function<void()> draw);
// Unknown ids are ignored; removing from inside a draw function is safe.
void RemoveOverlay(int id);

// Runs once each time the renderer creates its ImGui context, after its own default font and
// before the font texture is built: modules add the fonts they draw with here.
void AddFontSetup(std::function<void()> setup);

namespace overlays {
// Runs every overlay once (the renderer calls this inside an ImGui frame). An overlay that
// throws is logged as an error; `onFailure` then runs so the caller can tidy up after it.
void DrawAll(const std::function<void()>& onFailure = {});
int Count();
void RunFontSetups();
}  // namespace overlays

}  // namespace engine
