/*
 * Keeps enabled minimaps in a list, newest last, and turns world positions into pixel offsets for
 * the drawing code. Enabling adds a map to the list and registers an overlay callback that passes
 * it to DrawMinimap; disabling undoes both. Dots and ArrowAngle read the same heading and setting,
 * so either the map turns or the arrow does, not both.
 */
#include "platform/sdk/Minimap.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Overlay.h"
#include "platform/sdk/MinimapIcon.h"
#include "platform/sdk/MinimapOverlay.h"

namespace engine {

namespace {
std::vector<Ref<Minimap>>& Enabled() {
    static std::vector<Ref<Minimap>> maps;
    return maps;
}
}  // namespace

Minimap* Minimap::Current() {
    auto& maps = Enabled();
    std::erase_if(maps, [](const Ref<Minimap>& m) { return !m || !m->isActiveAndEnabled(); });
    return maps.empty() ? nullptr : maps.back().get();
}

void Minimap::OnEnable() {
    Enabled().push_back(this);
    Ref<Minimap> self(this);
    overlayId_ = AddOverlay(settings.overlayOrder, [self] {
        if (self) DrawMinimap(*self);
    });
}

void Minimap::OnDisable() {
    RemoveOverlay(overlayId_);
    overlayId_ = 0;
    std::erase_if(Enabled(), [this](const Ref<Minimap>& m) { return m.get() == this; });
}

glm::vec2 Minimap::Centre(int screenWidth) const {
    float r = settings.screenDiameter * 0.5f;
    return {static_cast<float>(screenWidth) - settings.margin - r, settings.margin + r};
}

float Minimap::Heading() const {
    const Transform* t = target_.get();
    if (!t) return 0.0f;
    glm::vec3 f = t->forward();
    // Facing almost straight up or down leaves no usable horizontal direction, so the heading
    // falls back to 0. Facing +x gives a quarter turn.
    return f.x * f.x + f.z * f.z > 1e-8f ? std::atan2(f.x, f.z) : 0.0f;
}

float Minimap::ArrowAngle() const { return settings.rotateWithTarget ? 0.0f : Heading(); }

std::vector<MinimapDot> Minimap::Dots() const {
    const Transform* t = target_.get();
    glm::vec3 centre = t ? t->position() : transform().position();
    const float heading = settings.rotateWithTarget ? Heading() : 0.0f;
    const float c = std::cos(heading), s = std::sin(heading);
    const float rimPx = settings.screenDiameter * 0.5f;
    // The defaults give 90 / 120 = 0.75 px per metre. A radius of zero or less gives scale 0 and
    // gathers the dots at the centre.
    const float pxPerMetre = settings.worldRadius > 0.0f ? rimPx / settings.worldRadius : 0.0f;

    std::vector<MinimapDot> dots;
    for (const MinimapIcon* icon : MinimapIcon::All()) {
        if (!icon->isVisible()) continue;
        glm::vec3 d = icon->transform().position() - centre;
        // Into the target's frame: x to its right, y ahead of it.
        glm::vec2 local(d.x * c - d.z * s, d.x * s + d.z * c);
        // Screen y grows downward, so 40 m ahead becomes (0, -30) at 0.75 px per metre.
        glm::vec2 px(local.x * pxPerMetre, -local.y * pxPerMetre);
        float len = glm::length(px);
        bool outside = len > rimPx;
        if (outside && !icon->clampToEdge) continue;
        if (outside) px *= rimPx / len;
        dots.push_back({px, icon->colour, icon->radius, outside});
    }
    return dots;
}

}  // namespace engine
