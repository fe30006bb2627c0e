#pragma once
// The UI's draw order: canvases by sort order, each depth-first with earlier siblings first,
// so a later entry is drawn over an earlier one and takes the pointer before it.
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

}  // namespace engine
