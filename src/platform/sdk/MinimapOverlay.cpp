/*
 * Paints one minimap in layers: a filled disc and its outline, then the icon dots, then the
 * target's arrow, so later shapes cover earlier ones. The Minimap supplies the centre, offsets and
 * angle, and this code only adds and rotates them.
 */
#include "platform/sdk/MinimapOverlay.h"

#include <cmath>

#include <imgui.h>

#include "platform/render/Screen.h"
#include "platform/sdk/Minimap.h"

namespace engine {

void DrawMinimap(const Minimap& minimap) {
    if (!ImGui::GetCurrentContext()) return;
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    if (!draw) return;
    glm::vec2 c = minimap.Centre(Screen::width());
    ImVec2 centre(c.x, c.y);
    float rim = minimap.settings.screenDiameter * 0.5f;

    draw->AddCircleFilled(centre, rim, Color(0.08f, 0.1f, 0.12f, 0.7f).ToAbgr32(), 48);
    draw->AddCircle(centre, rim, Color(1.0f, 1.0f, 1.0f, 0.8f).ToAbgr32(), 48, 2.0f);
    for (const MinimapDot& dot : minimap.Dots()) {
        ImVec2 p(centre.x + dot.offset.x, centre.y + dot.offset.y);
        draw->AddCircleFilled(p, dot.radius, dot.colour.ToAbgr32(), 12);
    }
    // The followed target: an arrow at the centre pointing the way it faces.
    const float turn = minimap.ArrowAngle();
    const float cs = std::cos(turn), sn = std::sin(turn);
    // Turns a point about the map's centre. With y pointing down a positive turn is clockwise: at
    // a quarter turn the tip (0, -7) lands at (7, 0).
    auto corner = [&](float x, float y) { return ImVec2(centre.x + x * cs - y * sn, centre.y + x * sn + y * cs); };
    const float a = 7.0f;
    draw->AddTriangleFilled(corner(0.0f, -a), corner(-0.7f * a, 0.7f * a), corner(0.7f * a, 0.7f * a),
                            Color::White().ToAbgr32());
}

}  // namespace engine
