/*
 * Intersects the mouse ray with the horizontal plane at the manager's height each frame and
 * reports the tile found there only when it differs from the last one.
 */
#include "grid_demo/tile_pointer.h"

#include <cmath>

#include "grid_demo/grid_manager.h"
#include "grid_demo/tile.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

namespace grid_demo {

void tile_pointer::Update() {
    grid_manager* gm = grid.get();
    engine::Camera* camera = engine::Camera::main();
    if (!gm || !camera || !engine::Input::mousePresent()) return;
    tile* under = nullptr;
    if (!engine::EventSystem::IsPointerOverGameObject()) {
        const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
        const float ground = gm->transform().position().y;
        if (std::abs(ray.direction.y) > 1e-6f) {
            const float along = (ground - ray.origin.y) / ray.direction.y;
            if (along > 0.0f) under = gm->tile_at(ray.origin + ray.direction * along);
        }
    }
    if (under == over_.get()) return;
    // Stored even when null, so leaving the grid and returning to the same tile hovers it again.
    over_ = under;
    if (under) gm->hover_tile(under);
}

}  // namespace grid_demo
