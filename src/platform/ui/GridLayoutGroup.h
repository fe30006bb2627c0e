#pragma once
// Lays the active children out in a grid of equal cells, left to right, then top to bottom.
// Children get top-left anchors and the cell size; their pivots are kept.
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace engine {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

struct RectPadding {
    float left = 0.0f;    // ref px
    float right = 0.0f;   // ref px
    float top = 0.0f;     // ref px
    float bottom = 0.0f;  // ref px
};

class GridLayoutGroup : public Component {
public:
    RectPadding padding;
    glm::vec2 cellSize{100.0f, 100.0f};  // ref px
    glm::vec2 spacing{0.0f, 0.0f};       // gap between cells (ref px)
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;             // columns or rows for the fixed constraints (at least 1)

    // Columns the children take with the current size and settings.
    int ColumnCount() const;
    // Places the children now; UiModule and the painter call it for every active grid.
    void ApplyLayout();

    void OnEnable() override;
    void OnDisable() override;
    static std::vector<GridLayoutGroup*> ActiveGrids();
};

}  // namespace engine
