#pragma once
// Marks an object on the minimap with a coloured dot while the object is active and the icon
// is shown (a police car shows its icon only during a chase).
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Color.h"

namespace engine {

class MinimapIcon : public Component {
public:
    MinimapIcon();
    ~MinimapIcon() override;

    // Icons that exist, shown or not.
    static const std::vector<MinimapIcon*>& All();

    Color colour = Color::White();
    float radius = 4.0f;        // dot radius on screen (px)
    bool clampToEdge = false;   // out of range: drawn on the map's rim instead of left out

    void ShowIcon() { shown_ = true; }
    void HideIcon() { shown_ = false; }
    bool isShown() const { return shown_; }
    // Shown, enabled and on an active object.
    bool isVisible() const;

private:
    bool shown_ = true;
};

}  // namespace engine
