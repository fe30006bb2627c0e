// Where the camera may stand: pulled in short of walls, risen over what it watches when a wall
// stands too near, never into it.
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
    bool wall;          // a tall wall 1 m behind the pivot, across the way to a wanted spot 6 m back
    bool roof;          // a roof 1.5 m above the pivot
    bool watchedBlocks; // the watched object's own box, on a blocking layer, 2-3 m behind the pivot
    float keepOut;
    glm::vec3 expected;
};

TEST_F(CameraClearanceTest, PullsInShortOfWallsButStaysOutOfTheWatchedObject) {
    const glm::vec3 pivot{0.0f, 1.0f, 0.0f};
    const std::vector<ClearanceCase> cases = {
        {"clear way", {0.0f, 2.0f, -6.0f}, false, false, false, 1.7f, {0.0f, 2.0f, -6.0f}},
        // The way's direction is kept, its length raised to the keep-out.
        {"wanted inside the keep-out", {0.0f, 1.0f, -0.5f}, false, false, false, 1.7f, {0.0f, 1.0f, -1.7f}},
        {"wanted on the pivot", pivot, false, false, false, 1.7f, {0.0f, 2.7f, 0.0f}},
        {"wanted near the pivot without a keep-out", {0.0f, 1.0f, -0.5f}, false, false, false, 0.0f, {0.0f, 1.0f, -0.5f}},
        // Risen over the pivot until the wall is a keep-out away: 0.25 m (the sphere) off its face.
        {"wall nearer than the keep-out", {0.0f, 1.0f, -6.0f}, true, false, false, 1.7f, {0.0f, 2.75f, -0.75f}},
        {"wall nearer than the keep-out under a roof", {0.0f, 1.0f, -6.0f}, true, true, false, 1.7f, {0.0f, 1.0f, -1.7f}},
        {"wall without a keep-out", {0.0f, 1.0f, -6.0f}, true, false, false, 0.0f, {0.0f, 1.0f, -0.75f}},
        {"own colliders on a blocking layer", {0.0f, 1.0f, -6.0f}, false, false, true, 1.7f, {0.0f, 1.0f, -6.0f}},
    };
    for (const ClearanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& watched = Object("Watched", {0.0f, 0.0f, 0.0f});
        if (c.watchedBlocks) {
            GameObject& part = *GameObject::Create("Body", &watched.transform());
            part.transform().SetLocalPosition({0.0f, 1.0f, -2.5f});
            part.AddComponent<BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
        }
        std::vector<GameObject*> built;
        if (c.wall) {
            built.push_back(&Object("Wall", {0.0f, 1.0f, -1.1f}));
            built.back()->AddComponent<BoxCollider>()->SetSize({10.0f, 10.0f, 0.2f});
        }
        if (c.roof) {
            built.push_back(&Object("Roof", {0.0f, 2.6f, 0.0f}));
            built.back()->AddComponent<BoxCollider>()->SetSize({10.0f, 0.2f, 10.0f});
        }
        Step();
        CameraClearanceSettings settings;
        settings.watched = &watched.transform();
        settings.keepOut = c.keepOut;
        EXPECT_TRUE(Near(ClearCameraPosition(pivot, c.wanted, settings), c.expected, 1e-3f));
        Destroy(&watched);
        for (GameObject* o : built) Destroy(o);
        Step();
    }
}

}  // namespace
}  // namespace engine::test
