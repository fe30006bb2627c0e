#pragma once
// A small round map in a corner of the window, centred on a followed target (the rider or the
// bike) and turned so the target's heading points up. Objects appear on it through their
// MinimapIcon. While enabled it draws itself as a screen overlay; headless it only computes.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/Color.h"

namespace engine {

struct MinimapSettings {
    float worldRadius = 120.0f;     // world distance from the target to the map's rim (m)
    float screenDiameter = 180.0f;  // size of the map on screen (px)
    float margin = 16.0f;           // gap to the screen's top-right corner (px)
    bool rotateWithTarget = true;   // the target's heading points up; else north (+z) is up
    int overlayOrder = -100;        // drawing order among screen overlays: before the interface
};

// One icon's place on the map.
struct MinimapDot {
    glm::vec2 offset{0.0f};  // from the map's centre (px, +x right, +y down)
    Color colour;
    float radius = 4.0f;     // px
    bool onRim = false;      // out of range, clamped to the rim
};

class Minimap : public Component {
public:
    // The minimap enabled last; null when none is.
    static Minimap* Current();

    MinimapSettings settings;

    void SetTarget(Transform* target) { target_ = target; }
    Transform* target() const { return target_.get(); }

    // Where every visible icon falls, relative to the map's centre.
    std::vector<MinimapDot> Dots() const;
    // Turn of the target's arrow, clockwise from up (radians): 0 when the map turns with it.
    float ArrowAngle() const;
    // Screen position of the map's centre (px) for a screen of the given size.
    glm::vec2 Centre(int screenWidth) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float Heading() const;  // the target's heading, radians from +z towards +x

    Ref<Transform> target_;
    int overlayId_ = 0;
};

}  // namespace engine
