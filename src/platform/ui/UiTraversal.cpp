#include "platform/ui/UiTraversal.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace engine {
namespace {

void Visit(GameObject& object, std::vector<DrawnGraphic>& out) {
    if (!object.activeInHierarchy() || object.IsDestroying()) return;
    for (const auto& component : object.components()) {
        auto* graphic = detail::ComponentCast<Graphic>(component.get());
        if (graphic && graphic->enabled() && !graphic->IsDestroying()) out.push_back({&object, graphic});
    }
    for (Transform* child : object.transform().children()) Visit(child->gameObject(), out);
}

bool UnderAnotherCanvas(const GameObject& object) {
    const Transform* parent = object.transform().parent();
    return parent && parent->gameObject().GetComponentInParent<Canvas>() != nullptr;
}

}  // namespace

std::vector<DrawnGraphic> CollectDrawnGraphics() {
    std::vector<DrawnGraphic> out;
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        // A canvas inside another is drawn in place as part of the outer one.
        if (UnderAnotherCanvas(canvas->gameObject())) continue;
        Visit(canvas->gameObject(), out);
    }
    return out;
}

}  // namespace engine
