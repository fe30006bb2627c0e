// Where the camera may stand: pulled in short of walls, never into what it watches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/core/Prefab.h"
#include "platform/physics/CameraClearance.h"

namespace engine::test {
namespace {

class CameraClearanceTest : public PhysicsFixture {};

struct ClearanceCase {
    const char* name;
    glm::vec3 wanted;
    bool wall;          // a wall 1 m behind the pivot, across the way to a wanted spot 6 m back
    bool watchedBlocks; // the watched object's own box, on a blocking layer, 2-3 m behind the pivot
    float keepOut;
    glm::vec3 expected;
};

TEST_F(CameraClearanceTest, PullsInShortOfWallsButStaysOutOfTheWatchedObject) {
    const glm::vec3 pivot{0.0f, 1.0f, 0.0f};
    const std::vector<ClearanceCase> cases = {
        {"clear way", {0.0f, 2.0f, -6.0f}, false, false, 1.7f, {0.0f, 2.0f, -6.0f}},
        // The way's direction is kept, its length raised to the keep-out.
        {"wanted inside the keep-out", {0.0f, 1.0f, -0.5f}, false, false, 1.7f, {0.0f, 1.0f, -1.7f}},
        {"wanted on the pivot", pivot, false, false, 1.7f, {0.0f, 2.7f, 0.0f}},
        {"wanted near the pivot without a keep-out", {0.0f, 1.0f, -0.5f}, false, false, 0.0f, {0.0f, 1.0f, -0.5f}},
        {"wall nearer than the keep-out", {0.0f, 1.0f, -6.0f}, true, false, 1.7f, {0.0f, 1.0f, -1.7f}},
        {"wall without a keep-out", {0.0f, 1.0f, -6.0f}, true, false, 0.0f, {0.0f, 1.0f, -0.75f}},
        {"own colliders on a blocking layer", {0.0f, 1.0f, -6.0f}, false, true, 1.7f, {0.0f, 1.0f, -6.0f}},
    };
    for (const ClearanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& watched = Object("Watched", {0.0f, 0.0f, 0.0f});
        if (c.watchedBlocks) {
            GameObject& part = *GameObject::Create("Body", &watched.transform());
            part.transform().SetLocalPosition({0.0f, 1.0f, -2.5f});
            part.AddComponent<BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
        }
        GameObject* wall = nullptr;
        if (c.wall) {
            wall = &Object("Wall", {0.0f, 1.0f, -1.1f});
            wall->AddComponent<BoxCollider>()->SetSize({10.0f, 10.0f, 0.2f});
        }
        Step();
        CameraClearanceSettings settings;
        settings.watched = &watched.transform();
        settings.keepOut = c.keepOut;
        EXPECT_TRUE(Near(ClearCameraPosition(pivot, c.wanted, settings), c.expected, 1e-3f));
        Destroy(&watched);
        if (wall) Destroy(wall);
        Step();
    }
}

}  // namespace
}  // namespace engine::test
