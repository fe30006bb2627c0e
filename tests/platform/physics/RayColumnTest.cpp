// Rays and exact sphere sweeps answered from the still objects kept near columns of the world
// must give exactly what a walk of the whole broadphase gives, as the world changes under them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/math/Rotation.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/Queries.h"
#include "platform/physics/detail/WorldState.h"

namespace engine::test {
namespace {

// Makes each compared cast twice, with the same arguments except a last flag that chooses between
// the kept columns and the walk, and requires the two results to match bit for bit. The first test
// fills a scene from a seeded generator, changes one thing per round, steps the engine and then
// casts in bulk. The second keeps a small fixed scene and changes only the layer of one box.
// Counters in the world's state are read before and after the casts, so a test can't pass with the
// walk quietly doing all the work.
class RayColumnTest : public PhysicsFixture {
protected:
    // A bumpy floor of triangles over [-10, 10] x [-10, 10], its corners shared.
    std::shared_ptr<CollisionMesh> Terrain() {
        auto mesh = std::make_shared<CollisionMesh>();
        constexpr int kCells = 8;
        // Runs to kCells inclusive because eight cells need nine corners a side: 81 vertices in
        // all, the last at -10 + 2.5 * 8 = 10.
        for (int z = 0; z <= kCells; ++z) {
            for (int x = 0; x <= kCells; ++x) {
                const float h = 0.3f * std::sin(1.3f * static_cast<float>(x)) * std::cos(0.7f * static_cast<float>(z));
                mesh->vertices.push_back({-10.0f + 2.5f * static_cast<float>(x), h, -10.0f + 2.5f * static_cast<float>(z)});
            }
        }
        for (std::uint32_t z = 0; z < kCells; ++z) {
            for (std::uint32_t x = 0; x < kCells; ++x) {
                // Rows are nine vertices long, so for x = 2, z = 1 the cell's corners are a = 11,
                // b = 12, c = 20 and d = 21.
                const std::uint32_t a = z * (kCells + 1) + x;
                const std::uint32_t b = a + 1;
                const std::uint32_t c = a + kCells + 1;
                const std::uint32_t d = c + 1;
                // The two triangles share the diagonal from b to c, and both are wound so that the
                // cross product of their edges points up. Keep the order of the indices if the
                // grid changes.
                mesh->triangles.insert(mesh->triangles.end(), {a, c, b, b, c, d});
            }
        }
        return mesh;
    }

    // Adds one collider of a random kind and no Rigidbody. Every draw advances the caller's
    // generator, so adding or removing one here changes the rest of the scene and all later casts.
    GameObject& AddStill(std::mt19937& rng) {
        std::uniform_real_distribution<float> at(-9.0f, 9.0f);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        GameObject& o = Object("Still", {at(rng), 0.2f + 2.0f * unit(rng), at(rng)});
        switch (rng() % 5) {
            case 0: o.AddComponent<BoxCollider>()->SetSize({0.5f + 3.0f * unit(rng), 0.5f, 0.5f + 3.0f * unit(rng)}); break;
            case 1:
                o.transform().SetRotation(Euler(40.0f * unit(rng), 360.0f * unit(rng), 20.0f * unit(rng)));
                o.AddComponent<BoxCollider>()->SetSize({2.0f, 0.4f, 1.0f});
                break;
            case 2: o.AddComponent<SphereCollider>()->SetRadius(0.3f + unit(rng)); break;
            case 3: o.AddComponent<CapsuleCollider>()->SetDirection(static_cast<int>(rng() % 3)); break;
            default: {
                // A slab whose top meets another's exactly: the nearest hit is a tie.
                o.transform().SetPosition({std::floor(at(rng)), 1.0f, std::floor(at(rng))});
                o.AddComponent<BoxCollider>()->SetSize({2.0f, 1.0f, 2.0f});
                break;
            }
        }
        if (rng() % 6 == 0) o.GetComponent<Collider>()->SetIsTrigger(true);
        // Layer 8 is the one the first test's masks clear, so about a fifth of these objects start
        // out hidden from the filtered casts.
        if (rng() % 5 == 0) o.layer = 8;
        return o;
    }

    detail::WorldState& World() { return engine.activeScene().GetSystem<PhysicsWorld>().state(); }
};

// Compares representations, not values: 0.0 and -0.0 differ here although == calls them equal, and
// a NaN matches a NaN of the same bits.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameHit(bool hitA, const detail::QueryHit& a, bool hitB, const detail::QueryHit& b) {
    if (hitA != hitB) return false;
    // After two misses the hit structs are not compared, so whatever they hold doesn't matter.
    if (!hitA) return true;
    for (int k = 0; k < 3; ++k) {
        if (!SameBits(a.point[k], b.point[k]) || !SameBits(a.normal[k], b.normal[k])) return false;
    }
    // The collider must be the same object too, so where two surfaces tie, both paths have to pick
    // the same one.
    return a.collider == b.collider && SameBits(a.distance, b.distance);
}

TEST_F(RayColumnTest, ColumnsAnswerAsTheWalkThroughMovesAdditionsRemovalsAndFilters) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Object("Terrain").AddComponent<MeshCollider>()->SetMesh(Terrain());
    // The terrain dips to about -0.3 and rays start as low as -0.5, so a ray that begins under the
    // terrain still has the ground below it to meet.
    Ground(-1.0f);
    std::vector<GameObject*> still;
    for (int i = 0; i < 30; ++i) still.push_back(&AddStill(rng));
    // Slabs overlapping with their tops in one plane, level and tilted: hits tie, or all but.
    for (int i = 0; i < 4; ++i) {
        // The centres are 0.7 apart in x and 0.9 in z, less than the slabs' width of 2, so all
        // four overlap around the first spot with their tops at 1.5.
        const glm::vec3 at{0.7f * static_cast<float>(i % 2), 1.0f, 0.9f * static_cast<float>(i / 2)};
        Object("Slab", at).AddComponent<BoxCollider>()->SetSize({2.0f, 1.0f, 2.0f});
        GameObject& tilted = Object("Tilted", at + glm::vec3(0.0f, 0.3f * static_cast<float>(i % 2), 0.0f));
        tilted.transform().SetRotation(Euler(8.0f, 25.0f, 0.0f));
        tilted.AddComponent<BoxCollider>()->SetSize({2.5f, 0.2f, 2.5f});
    }
    std::vector<Rigidbody*> bodies = {&Ball({3.0f, 4.0f, 2.0f}), &Box({-3.0f, 5.0f, 2.0f}), &Ball({-6.0f, 3.0f, 5.0f})};
    // Being kinematic, it stays where the rounds below put it instead of falling.
    bodies[1]->SetIsKinematic(true);
    // A body of two children, a box and a sphere.
    GameObject& pair = Object("Pair", {1.0f, 2.5f, -2.0f});
    pair.AddComponent<Rigidbody>();
    GameObject& side = *GameObject::Create("Side", &pair.transform());
    side.transform().SetLocalPosition({0.8f, 0.0f, 0.0f});
    // The sphere spans 0.4 to 1.2 along x and the box ends at 0.5, so the two children overlap and
    // a hit there must name the right one.
    side.AddComponent<SphereCollider>()->SetRadius(0.4f);
    pair.AddComponent<BoxCollider>()->SetSize({1.0f, 0.5f, 0.7f});
    bodies.push_back(pair.GetComponent<Rigidbody>());
    // Rays come in bunches around a few spots, as the bikes' rays do.
    std::vector<glm::vec2> spots = {{0.0f, 0.0f}, {-6.0f, 5.0f}, {7.5f, -7.5f}, {3.0f, 2.0f}};

    long rays = 0;
    long sweeps = 0;
    // The counters are running totals, so only their growth from here on is judged.
    const unsigned long long answeredBefore = World().stillRegions.raysAnswered;
    const unsigned long long sweptBefore = World().stillRegions.sweepsAnswered;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        // Sixty rounds give each kind of change ten turns. An addition comes before each removal,
        // so the list holds 30 or 31 objects and the modulo by its size never meets zero.
        switch (round % 6) {
            case 0: still[rng() % still.size()]->transform().SetPosition({8.0f * unit(rng) - 4.0f, unit(rng), 8.0f * unit(rng) - 4.0f}); break;
            case 1: still.push_back(&AddStill(rng)); break;
            case 2: {
                const std::size_t i = rng() % still.size();
                Destroy(still[i]);
                // The pointer has to leave the list with its object, since later rounds and the
                // ignoreRoot filters pick from it.
                still.erase(still.begin() + static_cast<long>(i));
                break;
            }
            case 3: still[rng() % still.size()]->layer = rng() % 2 ? 8 : 0; break;
            case 4: bodies[1]->transform().SetPosition({6.0f * unit(rng) - 3.0f, 1.0f + unit(rng), 6.0f * unit(rng) - 3.0f}); break;
            default: spots[rng() % spots.size()] += glm::vec2(unit(rng) - 0.5f, unit(rng) - 0.5f) * 6.0f; break;
        }
        // Stepping between the change and the casts also lets the dynamic bodies move, so the
        // columns are asked about a world that differs in more than the one edit.
        Step(1 + static_cast<int>(rng() % 3));
        for (int r = 0; r < 400; ++r) {
            const glm::vec2 spot = spots[rng() % spots.size()];
            glm::vec3 origin{spot.x + 4.0f * unit(rng) - 2.0f, 5.0f * unit(rng) - 0.5f, spot.y + 4.0f * unit(rng) - 2.0f};
            // Whole z values lie on the edges of slabs centred on whole numbers, while the half in
            // x keeps clear of their x edges.
            if (r % 4 == 0) origin = {std::floor(origin.x) + 0.5f, origin.y, std::floor(origin.z)};  // onto slab edges
            glm::vec3 direction{0.0f, -1.0f, 0.0f};
            if (r % 5 == 0) direction = glm::normalize(glm::vec3(unit(rng) - 0.5f, -1.0f, unit(rng) - 0.5f));
            // A third of the rays are long enough to pass through the whole scene. The others end
            // after 0.2 to 3.2 m, so that surfaces just past the end must be reported as misses.
            const float length = r % 3 == 0 ? 1000.0f : 0.2f + 3.0f * unit(rng);
            detail::QueryFilter filter;
            filter.layerMask = rng() % 3 == 0 ? ~(1u << 8) : 0xFFFFFFFFu;
            filter.hitTriggers = rng() % 2 == 0;
            if (rng() % 7 == 0) filter.ignoreRoot = &still[rng() % still.size()]->transform();
            detail::QueryHit kept;
            detail::QueryHit walked;
            const bool hitKept = detail::RayClosestAlong(World(), origin, direction, length, filter, kept, true);
            const bool hitWalked = detail::RayClosestAlong(World(), origin, direction, length, filter, walked, false);
            ASSERT_TRUE(SameHit(hitKept, kept, hitWalked, walked))
                << "ray " << r << " from (" << origin.x << ", " << origin.y << ", " << origin.z << ") length " << length
                << ": " << hitKept << " " << kept.distance << " vs " << hitWalked << " " << walked.distance;
            ++rays;
        }
        for (int r = 0; r < 150; ++r) {
            // As a camera's: from above what it watches, back and a little up or down, or risen
            // over it; a few wider than a column.
            const glm::vec2 spot = spots[rng() % spots.size()];
            const glm::vec3 origin{spot.x + 4.0f * unit(rng) - 2.0f, 0.3f + 3.0f * unit(rng), spot.y + 4.0f * unit(rng) - 2.0f};
            // A quarter of the sweeps go steeply upwards, and the others stay close to level.
            const float rise = r % 4 == 0 ? 1.0f : 0.6f * unit(rng) - 0.3f;
            const glm::vec3 direction = glm::normalize(glm::vec3(unit(rng) - 0.5f, rise, unit(rng) - 0.5f));
            const float length = r % 10 == 0 ? 18.0f : 0.3f + 10.0f * unit(rng);
            // Each r divisible by 10 is also divisible by 5, so the 18 m sweeps all have radius
            // 0.25. The other radii run from 0.02 to 0.52.
            const float radius = r % 5 == 0 ? 0.25f : 0.02f + 0.5f * unit(rng);
            detail::QueryFilter filter;
            filter.layerMask = rng() % 3 == 0 ? ~(1u << 8) : 0xFFFFFFFFu;
            filter.hitTriggers = rng() % 2 == 0;
            if (rng() % 5 == 0) filter.ignoreRoot = rng() % 2 ? &pair.transform() : &still[rng() % still.size()]->transform();
            detail::QueryHit kept;
            detail::QueryHit walked;
            const bool hitKept =
                detail::ExactSphereSweepClosestAlong(World(), radius, origin, direction, length, filter, kept, true);
            const bool hitWalked =
                detail::ExactSphereSweepClosestAlong(World(), radius, origin, direction, length, filter, walked, false);
            ASSERT_TRUE(SameHit(hitKept, kept, hitWalked, walked))
                << "sweep " << r << " from (" << origin.x << ", " << origin.y << ", " << origin.z << ") length " << length
                << " radius " << radius << ": " << hitKept << " " << kept.distance << " vs " << hitWalked << " "
                << walked.distance;
            ++sweeps;
        }
    }
    // Most casts were settled by a column, not handed back to the walk.
    EXPECT_GT(World().stillRegions.raysAnswered - answeredBefore, static_cast<unsigned long long>(rays) / 2);
    // A full run makes 60 * 150 = 9000 sweeps, so more than 4500 must be counted as answered.
    EXPECT_GT(World().stillRegions.sweepsAnswered - sweptBefore, static_cast<unsigned long long>(sweeps) / 2);
}

TEST_F(RayColumnTest, MobileObjectsOnLayersACastLeavesOutAreSkippedUntilOneComesOnATakenLayer) {
    // A bike's rays start among its own bodies, which sit on a layer the rays leave out.
    Ground(0.0f);
    // The box's top is at 0.8 + 0.2 = 1.0, which gives the distance of 1 expected below from a
    // height of 2. The balls' undersides are at 0.05, just clear of the ground.
    std::vector<Rigidbody*> parts = {&Box({0.0f, 0.8f, 0.0f}, 1.0f, {0.6f, 0.4f, 1.6f}), &Ball({0.0f, 0.35f, 0.7f}, 1.0f, 0.3f),
                                     &Ball({0.0f, 0.35f, -0.7f}, 1.0f, 0.3f)};
    for (Rigidbody* part : parts) {
        part->gameObject().layer = 2;
        // Gravity would otherwise drop the parts, and the exact distances below would no longer
        // hold.
        part->SetIsKinematic(true);
    }
    Step();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const unsigned long long answeredBefore = World().stillRegions.raysAnswered;
    // Under each mask the nearest hit is the ground until the box is on a layer the mask takes.
    auto cast = [&](std::uint32_t mask, float& distance) {
        for (int r = 0; r < 200; ++r) {
            // Origins are above the box's top, so no ray starts inside it. They reach 1.0 along z
            // where the box ends at 0.8, so some rays come down past its ends, over the balls.
            const glm::vec3 origin{0.4f * unit(rng) - 0.2f, 1.5f + 0.5f * unit(rng), 2.0f * unit(rng) - 1.0f};
            const glm::vec3 direction = glm::normalize(glm::vec3(0.1f * unit(rng) - 0.05f, -1.0f, 0.1f * unit(rng) - 0.05f));
            detail::QueryFilter filter;
            filter.layerMask = mask;
            detail::QueryHit kept;
            detail::QueryHit walked;
            const bool hitKept = detail::RayClosestAlong(World(), origin, direction, 5.0f, filter, kept, true);
            const bool hitWalked = detail::RayClosestAlong(World(), origin, direction, 5.0f, filter, walked, false);
            // The ASSERT macros need a function returning void, so a mismatch is handed back for
            // the caller to assert on. distance is not written in that case.
            if (!SameHit(hitKept, kept, hitWalked, walked)) return ::testing::AssertionFailure() << "ray " << r;
        }
        const glm::vec3 down{0.0f, -1.0f, 0.0f};
        detail::QueryFilter filter;
        filter.layerMask = mask;
        detail::QueryHit hit;
        // A miss gives -1, which no real hit can, so the distance checks fail on it.
        distance = detail::RayClosestAlong(World(), {0.0f, 2.0f, 0.0f}, down, 5.0f, filter, hit, true) ? hit.distance : -1.0f;
        return ::testing::AssertionSuccess();
    };
    const std::uint32_t leaveOutTwo = ~(1u << 2);
    float distance = 0.0f;
    ASSERT_TRUE(cast(leaveOutTwo, distance));
    EXPECT_NEAR(distance, 2.0f, 1e-4f) << "the parts on layer 2 are looked through";
    ASSERT_TRUE(cast(0xFFFFFFFFu, distance));
    EXPECT_NEAR(distance, 1.0f, 1e-4f) << "a mask taking layer 2 meets the box";
    // The box comes onto a layer the first mask takes: the rays meet it from then on.
    parts[0]->gameObject().layer = 0;
    Step();
    ASSERT_TRUE(cast(leaveOutTwo, distance));
    EXPECT_NEAR(distance, 1.0f, 1e-4f) << "the box, now on layer 0";
    // Going back checks the other direction as well: once the box has been met under this mask, it
    // must be looked through again.
    parts[0]->gameObject().layer = 2;
    Step();
    ASSERT_TRUE(cast(leaveOutTwo, distance));
    EXPECT_NEAR(distance, 2.0f, 1e-4f) << "back on layer 2";
    // Four calls of cast make 201 flagged rays each, 804 in all, and more than 600 must have been
    // answered.
    EXPECT_GT(World().stillRegions.raysAnswered - answeredBefore, 600u);
}

}  // namespace
}  // namespace engine::test
