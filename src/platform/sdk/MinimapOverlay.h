#pragma once
// Draws a minimap with ImGui's background draw list, the layer the interface is painted on, so
// overlays drawn after it (panels, dialogs) cover it. Called from the screen-overlay pass (the
// minimap registers itself while enabled); does nothing outside an ImGui frame.

namespace engine {

class Minimap;

void DrawMinimap(const Minimap& minimap);

}  // namespace engine
