#pragma once
// The UI's draw order: canvases by sort order, each depth-first with earlier siblings first,
// so a later entry is drawn over an earlier one and takes the pointer before it.
#include <functional>
#include <vector>

namespace engine {

class GameObject;
class Graphic;

struct DrawnGraphic {
    GameObject* object;
    Graphic* graphic;
};

// Enabled graphics on active objects under enabled canvases, in draw order.
std::vector<DrawnGraphic> CollectDrawnGraphics();

// The same entries from the top down (the last drawn first), until `visit` returns true;
// returns whether one did. Nothing is collected, so a question the top of the UI answers
// (what a pointer hits) stops there.
bool VisitDrawnGraphicsTopDown(const std::function<bool(const DrawnGraphic&)>& visit);

}  // namespace engine
