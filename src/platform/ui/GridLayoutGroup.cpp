/*
 * Places children in cells by overwriting their anchors, size and position each time ApplyLayout
 * runs, in the order the transform lists them. ColumnCount first settles how many go in a row;
 * both use the same child filter, so the count agrees with what is placed. Enabling and disabling
 * keep the registry behind ActiveGrids current.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRegistry.h"

namespace engine {
namespace {

// Skipped children take no cell, so the ones after them close up the gap.
std::vector<RectTransform*> LaidOutChildren(const GameObject& object) {
    std::vector<RectTransform*> out;
    for (Transform* child : object.transform().children()) {
        GameObject& go = child->gameObject();
        if (!go.activeSelf() || go.IsDestroying()) continue;
        if (RectTransform* rt = go.GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

}  // namespace

int GridLayoutGroup::ColumnCount() const {
    int count = std::max(constraintCount, 1);
    int children = static_cast<int>(LaidOutChildren(gameObject()).size());
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            return count;
        case GridConstraint::FixedRowCount:
            // Rounds up so the children never need more rows than asked: 7 children in 3 rows give
            // (7 + 2) / 3 = 3 columns.
            return std::max((children + count - 1) / count, 1);
        case GridConstraint::Flexible:
            break;
    }
    const RectTransform* rt = GetComponent<RectTransform>();
    float width = rt ? rt->rectSize().x : 0.0f;
    float step = cellSize.x + spacing.x;
    // Nothing to divide by here, so all children share one row.
    if (step <= 0.0f) return std::max(children, 1);
    // A row of n cells has n - 1 gaps, so one gap is added back: width 320, cells of 100 and gaps
    // of 10 give 330 / 110 = 3. The small term below keeps float error from dropping a column that
    // fits exactly.
    float usable = width - padding.left - padding.right + spacing.x;
    return std::max(static_cast<int>(std::floor(usable / step + 1e-4f)), 1);
}

void GridLayoutGroup::ApplyLayout() {
    std::vector<RectTransform*> children = LaidOutChildren(gameObject());
    int columns = ColumnCount();
    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform* child = children[i];
        int col = static_cast<int>(i) % columns;
        int row = static_cast<int>(i) / columns;
        child->anchorMin = child->anchorMax = {0.0f, 1.0f};
        child->sizeDelta = cellSize;
        float left = padding.left + static_cast<float>(col) * (cellSize.x + spacing.x);
        float top = padding.top + static_cast<float>(row) * (cellSize.y + spacing.y);
        // y points up from the top-left anchor, so lower rows are more negative. The pivot terms
        // lead from the cell's corner to the child's pivot: a centred pivot in an unpadded 100 by
        // 100 cell gives (50, -50).
        child->anchoredPosition = {left + child->pivot.x * cellSize.x, -(top + (1.0f - child->pivot.y) * cellSize.y)};
    }
}

void GridLayoutGroup::OnEnable() { UiRegistry<GridLayoutGroup>::Add(this); }
void GridLayoutGroup::OnDisable() { UiRegistry<GridLayoutGroup>::Remove(this); }
std::vector<GridLayoutGroup*> GridLayoutGroup::ActiveGrids() { return UiRegistry<GridLayoutGroup>::Live(); }

}  // namespace engine
