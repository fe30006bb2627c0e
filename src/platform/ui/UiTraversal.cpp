/*
 * Walks the object trees under the active canvases in two opposite directions: one walk lists the
 * graphics in draw order, the other offers them from the top until its callback accepts one. Both
 * skip nested canvases and apply the same filters, and their orders must stay mirror images, so a
 * change to one walk needs the same change in the other.
 */
#include "platform/ui/UiTraversal.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace engine {
namespace {

// An inactive or dying object cuts off its whole subtree. Its own graphics are added before its
// children's, so children are drawn over their parent.
void Visit(GameObject& object, std::vector<DrawnGraphic>& out) {
    if (!object.activeInHierarchy() || object.IsDestroying()) return;
    for (const auto& component : object.components()) {
        auto* graphic = detail::ComponentCast<Graphic>(component.get());
        if (graphic && graphic->enabled() && !graphic->IsDestroying()) out.push_back({&object, graphic});
    }
    for (Transform* child : object.transform().children()) Visit(child->gameObject(), out);
}

// Visit's order reversed: children last to first, each before the object's own graphics.
bool VisitTopDown(GameObject& object, const std::function<bool(const DrawnGraphic&)>& visit) {
    if (!object.activeInHierarchy() || object.IsDestroying()) return false;
    const auto& children = object.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (VisitTopDown((*it)->gameObject(), visit)) return true;
    }
    const auto& components = object.components();
    // Components run backwards too: of two graphics on one object, the later is drawn on top and
    // so is offered first.
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        auto* graphic = detail::ComponentCast<Graphic>(it->get());
        if (graphic && graphic->enabled() && !graphic->IsDestroying() && visit({&object, graphic})) return true;
    }
    return false;
}

// The search starts at the parent, so the object's own canvas does not count.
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

bool VisitDrawnGraphicsTopDown(const std::function<bool(const DrawnGraphic&)>& visit) {
    const std::vector<Canvas*> canvases = Canvas::ActiveCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (UnderAnotherCanvas((*it)->gameObject())) continue;
        if (VisitTopDown((*it)->gameObject(), visit)) return true;
    }
    return false;
}

}  // namespace engine
