/*
 * Checks how the UI turns anchors, pivots, offsets and the canvas scale into screen rectangles.
 * The first tests compare fixed layouts with pixel values worked out by hand. The later ones
 * compare the engine's answers bit for bit with a plain recomputation written here, over random
 * input changes and random object trees. The tests share the fixture's canvas and the static Input
 * screen size, so a test that needs another screen sets it before it reads a rectangle or a scale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "UiFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/math/RandomStream.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {

class LayoutTest : public engine::test::UiFixture {};

// Allows a thousandth of a pixel per edge, for layouts whose expected values are worked out by
// hand; the random tree test compares exactly instead.
void ExpectRect(const UiRect& r, glm::vec2 min, glm::vec2 max, const std::string& label) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f) << label;
    EXPECT_NEAR(r.min.y, min.y, 1e-3f) << label;
    EXPECT_NEAR(r.max.x, max.x, 1e-3f) << label;
    EXPECT_NEAR(r.max.y, max.y, 1e-3f) << label;
}

TEST_F(LayoutTest, CanvasScalesTheReferenceLayoutToTheScreen) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    // The scale blends the two axis ratios in log space: 1920x2160 against 1920x1080 gives log2
    // values of 0 and 1, so a match of 0.5 yields 2^0.5 = 1.414, where a linear blend would give
    // 1.5.
    const std::vector<Case> cases = {
        {1920, 1080, 0.5f, 1.0f},
        {960, 540, 0.5f, 0.5f},
        {3840, 2160, 0.0f, 2.0f},
        {1920, 2160, 0.0f, 1.0f},  // by width
        {1920, 2160, 1.0f, 2.0f},  // by height
        {1920, 2160, 0.5f, 1.41421356f},
    };
    auto* c = canvas->GetComponent<Canvas>();
    for (const Case& k : cases) {
        Input::SetScreenSize(k.width, k.height);
        c->matchWidthOrHeight = k.match;
        EXPECT_NEAR(c->scaleFactor(), k.scale, 1e-4f) << k.width << "x" << k.height << " match " << k.match;
    }
}

// The scale is kept for the inputs it was worked out from: each change of one of them (the
// screen, the reference resolution, the match) gives the fresh answer, bit for bit.
TEST_F(LayoutTest, ScaleFollowsEveryChangeOfItsInputs) {
    auto* c = canvas->GetComponent<Canvas>();
    // Keeps the float type and the order of operations fixed, because the result is compared by
    // bits. It reads the canvas fields through the pointer on each call, so it follows the changes
    // made in the loop.
    auto fresh = [c] {
        const float w = static_cast<float>(Input::screenWidth()), h = static_cast<float>(Input::screenHeight());
        const float logW = std::log2(w / c->referenceResolution.x), logH = std::log2(h / c->referenceResolution.y);
        return std::exp2(logW + (logH - logW) * std::clamp(c->matchWidthOrHeight, 0.0f, 1.0f));
    };
    std::mt19937 random(5);
    int changes = 0;
    float last = c->scaleFactor();
    for (int i = 0; i < 300; ++i) {
        // One step changes one kind of input, so a kept scale that ignores that input shows up at
        // the step that changed it.
        switch (random() % 4) {
            case 0: Input::SetScreenSize(640 + static_cast<int>(random() % 3000), 360 + static_cast<int>(random() % 2000)); break;
            case 1: c->referenceResolution.x = 800.0f + static_cast<float>(random() % 2000); break;
            case 2: c->referenceResolution.y = 600.0f + static_cast<float>(random() % 1500); break;
            case 3: c->matchWidthOrHeight = static_cast<float>(random() % 5) * 0.25f; break;
        }
        const float scale = c->scaleFactor();
        ASSERT_EQ(std::bit_cast<std::uint32_t>(scale), std::bit_cast<std::uint32_t>(fresh())) << "step " << i;
        // The second call has unchanged inputs and must return the value of the first.
        ASSERT_EQ(c->scaleFactor(), scale) << "asked twice, step " << i;
        // Adds 1 when the scale differs from the previous step's. Some steps can leave it alone:
        // with a match of 0, a new reference height has no effect.
        changes += scale != last;
        last = scale;
    }
    // Guards the test itself: if the scale hardly moved, the comparisons above would prove little.
    EXPECT_GT(changes, 150);
}

TEST_F(LayoutTest, RectTransformsPlaceByAnchorsPivotAndOffsets) {
    Input::SetScreenSize(960, 540);  // scale 0.5
    // Anchored at (960, 540), the offset becomes (-25, -10) at half scale and the size 100x50. The
    // expected maximum (935, 530) is the anchor plus the offset, so the pivot is the top-right
    // corner too.
    GameObject* corner = UiBuilder::CreateRect(root(), "TopRight", {1, 1}, {-50, -20}, {200, 100});
    GameObject* bar = GameObject::Create("Bar", &root());
    auto* barRect = bar->AddComponent<RectTransform>();
    barRect->anchorMin = {0, 0};
    barRect->anchorMax = {1, 0};
    barRect->pivot = {0.5f, 0};
    // On a stretched axis sizeDelta is added to the anchored width: 960 - 100 * 0.5 = 910 pixels,
    // centred by the pivot at 480, so the bar runs from 25 to 935.
    barRect->sizeDelta = {-100, 80};  // 50 ref px margin each side, 80 high
    // The child is laid out in its parent's rectangle, not the screen: centre (885, 505), moved 5
    // pixels right, then 10 pixels to each side.
    GameObject* child = UiBuilder::CreateRect(corner->transform(), "Child", {0.5f, 0.5f}, {10, 0}, {40, 40});

    ExpectRect(corner->GetComponent<RectTransform>()->GetScreenRect(), {835, 480}, {935, 530}, "corner");
    ExpectRect(barRect->GetScreenRect(), {25, 0}, {935, 40}, "stretched bar");
    ExpectRect(child->GetComponent<RectTransform>()->GetScreenRect(), {880, 495}, {900, 515}, "child");
    // rectSize is in reference units, so the 910 pixels are divided by the scale of 0.5.
    EXPECT_NEAR(barRect->rectSize().x, 1820.0f, 1e-3f);
}

TEST_F(LayoutTest, GridPlacesActiveChildrenInRowsOfTheColumnCount) {
    GameObject* grid = UiBuilder::CreateRect(root(), "StuntButtons", {0, 1}, {0, 0}, {500, 500});
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->cellSize = {100, 50};
    layout->spacing = {10, 20};
    layout->padding = {5, 5, 8, 8};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) {
        cells.push_back(UiBuilder::CreateRect(grid->transform(), "Cell" + std::to_string(i), {0.5f, 0.5f}, {0, 0},
                                              {1, 1})->GetComponent<RectTransform>());
    }
    // The inactive cell takes no slot, so cell 2 moves into the second column of the first row and
    // cells 3 and 4 form the second row.
    cells[1]->gameObject().SetActive(false);  // skipped, the rest close up

    layout->constraint = GridConstraint::Flexible;  // (500 - 10 + 10) / 110 = 4 columns
    EXPECT_EQ(layout->ColumnCount(), 4);
    layout->constraint = GridConstraint::FixedColumnCount;
    layout->constraintCount = 2;
    Frame();
    // The grid's top-left corner is the screen's (0, 1080).
    const std::vector<glm::vec2> expectedMin = {{5, 1080 - 8 - 50}, {0, 0}, {115, 1080 - 8 - 50},
                                                {5, 1080 - 8 - 120}, {115, 1080 - 8 - 120}};
    // Index 1 is left out because that cell is inactive; its {0, 0} entry only keeps the indices
    // aligned. Column two starts at 5 + 100 + 10 = 115, and row two ends 8 + 50 + 20 + 50 = 128
    // below the top.
    for (int i : {0, 2, 3, 4}) {
        UiRect r = cells[static_cast<std::size_t>(i)]->GetScreenRect();
        ExpectRect(r, expectedMin[static_cast<std::size_t>(i)], expectedMin[static_cast<std::size_t>(i)] + glm::vec2(100, 50),
                   "cell " + std::to_string(i));
    }
    // Four active cells over three rows need 4 / 3 columns, rounded up to 2.
    layout->constraint = GridConstraint::FixedRowCount;
    layout->constraintCount = 3;
    EXPECT_EQ(layout->ColumnCount(), 2);
}

// The plain layout: the canvas scale found by its own walk up, then each parent rectangle
// from the nearest RectTransform or canvas above, recursively.
UiRect PlainRect(const RectTransform& rect);
// Starts at the parent, never at the object itself, and passes over objects with neither
// component. The canvas is tested first so that an object carrying both counts as a canvas. With
// nothing found above, the whole screen is the parent.
UiRect PlainParentRect(const GameObject& object) {
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) return c->pixelRect();
        if (const RectTransform* r = t->gameObject().GetComponent<RectTransform>()) return PlainRect(*r);
    }
    return {{0.0f, 0.0f}, {static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())}};
}
// Anchors are fractions of the parent's pixel rectangle and need no scaling, while sizeDelta and
// anchoredPosition are in reference units and do. A rect on a canvas object ignores its own
// anchors and takes the canvas's pixels. Recursion through PlainParentRect ends at a canvas or at
// the screen.
UiRect PlainRect(const RectTransform& rect) {
    if (const Canvas* own = rect.GetComponent<Canvas>()) return own->pixelRect();
    const Canvas* canvas = rect.GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const UiRect parent = PlainParentRect(rect.gameObject());
    glm::vec2 lo = parent.min + parent.size() * rect.anchorMin;
    glm::vec2 hi = parent.min + parent.size() * rect.anchorMax;
    glm::vec2 size = (hi - lo) + rect.sizeDelta * scale;
    glm::vec2 pivotPoint = lo + (hi - lo) * rect.pivot + rect.anchoredPosition * scale;
    UiRect out;
    out.min = pivotPoint - size * rect.pivot;
    out.max = out.min + size;
    return out;
}
glm::vec2 PlainSize(const RectTransform& rect) {
    const Canvas* canvas = rect.GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Turns pixels back into reference units; a scale of zero or less divides by 1 instead.
    return PlainRect(rect).size() / (scale > 0.0f ? scale : 1.0f);
}

// Rects are laid out on one walk up that also finds their canvas: over random trees of rects,
// plain objects, nested canvases and rects under no canvas at all, on random screens, every
// rectangle and size must be the plain computation's, bit for bit.
TEST_F(LayoutTest, OneWalkLayoutMatchesThePlainLayoutOverRandomTrees) {
    RandomStream random;
    random.InitState(11);
    auto v2 = [&](float lo, float hi) { return glm::vec2(random.Range(lo, hi), random.Range(lo, hi)); };
    int compared = 0;
    for (int tree = 0; tree < 40; ++tree) {
        Input::SetScreenSize(random.Range(320, 3841), random.Range(240, 2161));
        GameObject* top = GameObject::Create("top");
        std::vector<GameObject*> nodes = {top};
        // About two trees in three hang under the fixture's canvas. In the others, rects with no
        // nested canvas above them use a scale of 1.
        if (random.Range(0, 3) > 0) top->transform().SetParent(&root(), false);
        for (int i = 0; i < 12; ++i) {
            GameObject* o = GameObject::Create("node");
            // The parent is drawn from the nodes made so far, which mixes deep chains with
            // siblings. The integer range leaves out its upper bound, so the index stays inside
            // the vector.
            o->transform().SetParent(&nodes[static_cast<std::size_t>(random.Range(0, static_cast<int>(nodes.size())))]->transform(), false);
            const int kind = random.Range(0, 10);
            // Of ten kinds, seven give a rect, two a nested canvas with its own scale, and one a
            // plain object that the walk must pass through.
            if (kind < 7) {
                RectTransform& r = RectTransform::Of(*o);
                r.anchorMin = v2(0.0f, 0.6f);
                // Adding a non-negative amount keeps anchorMax at or above anchorMin, and at most
                // about 1.
                r.anchorMax = r.anchorMin + v2(0.0f, 0.4f);
                r.pivot = v2(0.0f, 1.0f);
                r.anchoredPosition = v2(-200.0f, 200.0f);
                r.sizeDelta = v2(-50.0f, 300.0f);
            } else if (kind < 9) {
                auto* c = o->AddComponent<Canvas>();
                c->referenceResolution = {random.Range(400.0f, 2500.0f), random.Range(300.0f, 1500.0f)};
                c->matchWidthOrHeight = random.Range(0.0f, 1.0f);
            }
            nodes.push_back(o);
        }
        for (GameObject* o : nodes) {
            const RectTransform* r = o->GetComponent<RectTransform>();
            if (!r) continue;
            const UiRect got = r->GetScreenRect(), want = PlainRect(*r);
            EXPECT_EQ(got.min, want.min) << "tree " << tree;
            EXPECT_EQ(got.max, want.max) << "tree " << tree;
            EXPECT_EQ(r->rectSize(), PlainSize(*r)) << "tree " << tree;
            ++compared;
        }
        engine.RequestDestroy(top);
        Frame();
    }
    // Forty trees of twelve nodes at seven in ten give about 336 rects, so a total of 200 or less
    // would mean the trees were not built as intended.
    EXPECT_GT(compared, 200);
}

}  // namespace
