// What the pointer hits and what covers a widget, walked from the top of the UI down, against
// the plain answers read off the whole draw-order list, over seeded random UIs.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "UiFixture.h"
#include "platform/core/Prefab.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTraversal.h"

namespace engine::test {
namespace {

// The root counts as inside itself, so a target's own graphic is treated like those of its
// descendants.
bool Inside(const GameObject& object, const GameObject& root) {
    return &object == &root || object.transform().IsChildOf(&root.transform());
}

// The list runs from the bottom graphic to the top one, so the first match from its end is the
// topmost. Graphics that are not raycast targets let the point through to what lies beneath, and
// null means that nothing was hit.
GameObject* PlainRaycast(glm::vec2 p) {
    std::vector<DrawnGraphic> drawn = CollectDrawnGraphics();
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        if (it->graphic->raycastTarget && it->graphic->screenRect().Contains(p)) return it->object;
    }
    return nullptr;
}

bool PlainIsCovered(const GameObject& target, glm::vec2 p) {
    std::vector<DrawnGraphic> drawn = CollectDrawnGraphics();
    // Ends up one past the last graphic of the target's subtree. With a background, the target,
    // its label and a panel drawn in that order it becomes 3, so only the panel can cover. If the
    // subtree draws nothing it stays 0 and the whole list counts as in front.
    std::size_t after = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (Inside(*drawn[i].object, target)) after = i + 1;
    }
    for (std::size_t i = after; i < drawn.size(); ++i) {
        if (!Inside(*drawn[i].object, target) && drawn[i].graphic->raycastTarget &&
            drawn[i].graphic->screenRect().Contains(p)) {
            return true;
        }
    }
    return false;
}

class DrawnGraphicsTest : public UiFixture {};

TEST_F(DrawnGraphicsTest, TopDownAnswersEqualThoseOfTheWholeList) {
    // The fixed seed repeats the same sequence on each run, so the ui and query numbers in a
    // failure message lead back to the same case.
    std::mt19937 random(11);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    int hits = 0, covered = 0, checks = 0;
    for (int ui = 0; ui < 40; ++ui) {
        // Canvases with sort orders (ties too), nested canvases, rects with and without images,
        // inactive objects, disabled and non-blocking graphics.
        std::vector<GameObject*> objects;
        std::vector<GameObject*> roots;
        for (int c = 0; c < 3; ++c) {
            // Three canvases share two possible sort orders, so at least two of them always tie
            // and creation order has to matter.
            GameObject* canvasObject = UiBuilder::CreateCanvas("C", {1920.0f, 1080.0f}, static_cast<int>(random() % 2));
            roots.push_back(canvasObject);
            objects.push_back(canvasObject);
        }
        for (int i = 0; i < 30; ++i) {
            // The parent is drawn from everything made so far, canvases included, so the trees
            // grow to varied depths.
            Transform& parent = objects[random() % objects.size()]->transform();
            const glm::vec2 anchor(uniform(0.0f, 1.0f), uniform(0.0f, 1.0f));
            const glm::vec2 at(uniform(-300.0f, 300.0f), uniform(-300.0f, 300.0f));
            const glm::vec2 size(uniform(0.0f, 500.0f), uniform(0.0f, 400.0f));
            GameObject* object = nullptr;
            switch (random() % 4) {
                case 0: object = UiBuilder::CreateRect(parent, "R", anchor, at, size); break;
                case 1: object = &UiBuilder::CreateImage(parent, "I", anchor, at, size)->gameObject(); break;
                case 2: {
                    Image* image = UiBuilder::CreateImage(parent, "I", anchor, at, size);
                    image->raycastTarget = false;
                    object = &image->gameObject();
                    break;
                }
                case 3: {
                    object = &UiBuilder::CreateImage(parent, "I", anchor, at, size)->gameObject();
                    if (random() % 2) object->AddComponent<Canvas>();  // drawn in place
                    break;
                }
            }
            objects.push_back(object);
        }
        // States change only after the tree is complete, so an inactive or disabled object can
        // have active children beneath it.
        for (GameObject* o : objects) {
            if (random() % 10 == 0) o->SetActive(false);
            // Objects without a graphic use up no random number here, because && stops first.
            // Reordering the condition would change every later UI of the sweep.
            if (auto* g = o->GetComponent<Graphic>(); g && random() % 8 == 0) g->SetEnabled(false);
        }
        if (random() % 4 == 0) roots[random() % roots.size()]->GetComponent<Canvas>()->SetEnabled(false);
        for (int q = 0; q < 60; ++q) {
            const glm::vec2 p(uniform(0.0f, 1920.0f), uniform(0.0f, 1080.0f));
            GameObject* hit = EventSystem::Raycast(p);
            ASSERT_EQ(hit, PlainRaycast(p)) << "ui " << ui << " query " << q;
            hits += hit != nullptr;
            // The target is picked without regard to its state, so it may be hidden, a bare rect
            // or a whole canvas.
            const GameObject& target = *objects[random() % objects.size()];
            const bool isCovered = EventSystem::IsCovered(target, p);
            ASSERT_EQ(isCovered, PlainIsCovered(target, p)) << "ui " << ui << " query " << q;
            covered += isCovered;
            ++checks;
        }
        // All other objects hang below these roots. The frame completes the destruction, as
        // otherwise this UI's graphics would still be in the lists of the next one.
        for (GameObject* root : roots) Destroy(root);
        Frame();
    }
    // The sweep met both answers of each question often.
    EXPECT_GT(hits, checks / 10);
    // With 40 UIs of 60 queries there are 2400 checks, so each count must lie strictly between 240
    // and 2160. A sweep that nearly always gave one answer would prove little.
    EXPECT_LT(hits, checks - checks / 10);
    EXPECT_GT(covered, checks / 10);
    EXPECT_LT(covered, checks - checks / 10);
}

TEST_F(DrawnGraphicsTest, TopDownWalkIsTheDrawOrderReversed) {
    Transform& panel = UiBuilder::CreateImage(root(), "Panel", {0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 400.0f})->transform();
    UiBuilder::CreateButton(panel, "A", "a", {0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 50.0f});
    UiBuilder::CreateImage(panel, "B", {0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 50.0f});
    // Has no graphic of its own, so a canvas that draws nothing is part of the walk too.
    UiBuilder::CreateCanvas("Top", {1920.0f, 1080.0f}, 1);
    UiBuilder::CreateImage(UiBuilder::CreateCanvas("Over")->transform(), "C", {0.5f, 0.5f}, {0.0f, 0.0f}, {10.0f, 10.0f});
    std::vector<DrawnGraphic> drawn = CollectDrawnGraphics();
    // The panel, the button's image and label, B and C make five.
    ASSERT_GE(drawn.size(), 5u);
    std::vector<DrawnGraphic> walked;
    VisitDrawnGraphicsTopDown([&](const DrawnGraphic& d) {
        walked.push_back(d);
        // Returning false keeps the walk going, which this test needs in order to collect the full
        // list.
        return false;
    });
    ASSERT_EQ(walked.size(), drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        // Position 0 of the walk pairs with the last graphic drawn, position 1 with the one before
        // it, and so on.
        EXPECT_EQ(walked[i].graphic, drawn[drawn.size() - 1 - i].graphic) << i;
    }
}

}  // namespace
}  // namespace engine::test
