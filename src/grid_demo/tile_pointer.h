#pragma once
// The pointer-enter events of the tiles: casts the mouse ray of the main camera onto the
// grid's ground plane and hovers the tile it enters. Pointers over the UI enter nothing.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace grid_demo {

class grid_manager;
class tile;

class tile_pointer : public engine::Component {
public:
    engine::Ref<grid_manager> grid;

    // Before the manager's walk request, so a press lands on the tile just entered.
    int ExecutionOrder() const override { return -10; }
    void Update() override;

    tile* current() const { return over_.get(); }

private:
    engine::Ref<tile> over_;
};

}  // namespace grid_demo
