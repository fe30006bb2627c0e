#pragma once
// The grid demo's panel: one button per search mode (keys 1 to 4), the big-walker toggle (B)
// and a line on how to play.
namespace grid_demo {
class grid_manager;
}

namespace scenes {

void BuildGridDemoPanel(grid_demo::grid_manager& grid);

}  // namespace scenes
