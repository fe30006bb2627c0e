#pragma once
// The four wall objects of a tile, one per side, shown while that side is walled.
#include <array>

#include "grid_demo/sides.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace grid_demo {

class walls : public engine::Component {
public:
    std::array<engine::Ref<engine::GameObject>, side_count> db_go_walls;  // indexed by side; any may be none

    void show(int side, bool shown);
    bool shown(int side) const;
};

}  // namespace grid_demo
