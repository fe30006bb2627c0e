#pragma once
// An engine with physics for probing a built world: rays down onto the ground, spheres for
// clearance, and a count of the triangles drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsModule.h"
#include "scenes/world/WorldPose.h"

namespace scenes::test {

class WorldFixture : public ::testing::Test {
protected:
    WorldFixture() { engine::EnsurePhysics(engine); }

    // One frame so every collider has registered and Start has run.
    void Settle() { engine.Tick(0.02); }

    // The ground straight below `p`, probed from 20 m above; false when nothing is there.
    static bool GroundBelow(glm::vec3 p, engine::RaycastHit& hit) {
        return engine::Physics::Raycast(p + glm::vec3(0.0f, 20.0f, 0.0f), {0.0f, -1.0f, 0.0f}, hit, 40.0f);
    }

    // Expects ground tagged "Ground" within a metre of `expectedHeight` below `p`.
    static void ExpectGroundAt(glm::vec3 p, float expectedHeight, const std::string& what) {
        SCOPED_TRACE(what);
        engine::RaycastHit hit;
        ASSERT_TRUE(GroundBelow(p, hit)) << "nothing below (" << p.x << ", " << p.z << ")";
        ASSERT_TRUE(hit.gameObject);
        EXPECT_EQ(hit.gameObject->tag, "Ground") << hit.gameObject->name << " at (" << p.x << ", " << p.z << ")";
        EXPECT_NEAR(hit.point.y, expectedHeight, 1.0f) << "at (" << p.x << ", " << p.z << ")";
    }

    // Nothing solid within `radius` of the spot, probed just clear of the ground.
    static bool Clear(const WorldPose& spot, float radius = 1.0f) {
        return !engine::Physics::CheckSphere(spot.position + glm::vec3(0.0f, radius + 0.2f, 0.0f), radius);
    }

    static float SmallestGap(const std::vector<glm::vec3>& points) {
        float best = 1e9f;
        for (std::size_t i = 0; i < points.size(); ++i) {
            for (std::size_t j = i + 1; j < points.size(); ++j) best = std::min(best, glm::distance(points[i], points[j]));
        }
        return best;
    }

    engine::Engine engine;
};

// Triangles of every enabled mesh renderer.
std::size_t DrawnTriangles();

}  // namespace scenes::test
