// A mesh ray over the leaves kept for a box must report exactly what Bullet's own ray test of
// the mesh reports, hit for hit, for rays lying in that box; a sphere swept there over them must
// meet what the sweep over the mesh's whole tree meets.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/detail/MeshRays.h"
#include "platform/physics/detail/TriangleCasts.h"

namespace engine::detail {
namespace {

// Every triangle hit, in the order reported; the ray is never cut short, so each hit triangle
// the walk visits shows.
struct EveryHit : btCollisionWorld::RayResultCallback {
    EveryHit() {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    struct Hit {
        float fraction;
        float normal[3];
        int part;
        int triangle;
    };
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        EXPECT_TRUE(normalInWorldSpace);
        Hit h{r.m_hitFraction, {r.m_hitNormalLocal.x(), r.m_hitNormalLocal.y(), r.m_hitNormalLocal.z()},
              r.m_localShapeInfo->m_shapePart, r.m_localShapeInfo->m_triangleIndex};
        hits.push_back(h);
        return m_closestHitFraction;
    }
    std::vector<Hit> hits;
};

bool Same(const std::vector<EveryHit::Hit>& a, const std::vector<EveryHit::Hit>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
}

// Bumpy ground of shared corners with walls standing on it, some triangles slivers.
std::unique_ptr<btTriangleMesh> Terrain(std::mt19937& rng) {
    auto mesh = std::make_unique<btTriangleMesh>();
    std::uniform_real_distribution<float> bump(-0.4f, 0.4f);
    constexpr int kCells = 40;
    constexpr float kCell = 1.7f;
    std::vector<btVector3> v;
    for (int z = 0; z <= kCells; ++z) {
        for (int x = 0; x <= kCells; ++x) {
            const float h = (x + z) % 7 == 0 ? 0.0f : bump(rng);
            v.emplace_back(kCell * static_cast<float>(x - kCells / 2), h, kCell * static_cast<float>(z - kCells / 2));
        }
    }
    for (int z = 0; z < kCells; ++z) {
        for (int x = 0; x < kCells; ++x) {
            const int a = z * (kCells + 1) + x;
            const int c = a + kCells + 1;
            mesh->addTriangle(v[a], v[c], v[a + 1]);
            mesh->addTriangle(v[a + 1], v[c], v[c + 1]);
        }
    }
    std::uniform_real_distribution<float> at(-30.0f, 30.0f);
    for (int i = 0; i < 60; ++i) {
        const btVector3 base(at(rng), 0.0f, at(rng));
        const btVector3 along(bump(rng) * 8.0f, 0.0f, bump(rng) * 8.0f);
        const btVector3 up(0.0f, 2.0f + bump(rng), 0.0f);
        mesh->addTriangle(base, base + along, base + up);
        mesh->addTriangle(base + along, base + along + up, base + up);
        if (i % 10 == 0) mesh->addTriangle(base, base + along, base + along * 0.5f + btVector3(0, 1e-4f, 0));
    }
    return mesh;
}

// The terrain as a still mesh collider, for the kept leaves to be held against.
struct TerrainObject {
    explicit TerrainObject(std::mt19937& rng) : triangles(Terrain(rng)), shape(triangles.get(), true) {
        shape.setMargin(0.01f);
        object.setCollisionShape(&shape);
    }
    std::unique_ptr<btTriangleMesh> triangles;
    btBvhTriangleMeshShape shape;
    btCollisionObject object;
};

// Where the terrain is placed: as built, turned and shifted far out, and tilted.
std::array<btTransform, 3> TerrainPoses() {
    return {
        btTransform::getIdentity(),
        btTransform(btQuaternion(btVector3(0, 1, 0), 0.7f), btVector3(350.0f, -2.0f, -120.0f)),
        btTransform(btQuaternion(btVector3(1, 0.3f, 0.2f).normalized(), 0.25f), btVector3(-40.0f, 3.0f, 900.0f)),
    };
}

// A column as the world keeps them: a patch of ground about a random point of the posed terrain,
// from far below to far above, with the terrain's leaves kept for it.
struct Column {
    btVector3 centre;
    btVector3 lo;
    btVector3 hi;
};

Column KeepColumn(const btCollisionObject& object, std::mt19937& rng, float minHalf, float halfSpread,
                  MeshColumn& leaves) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const btTransform& pose = object.getWorldTransform();
    Column c;
    c.centre = pose * btVector3(60.0f * unit(rng) - 30.0f, 0.0f, 60.0f * unit(rng) - 30.0f);
    const float half = minHalf + halfSpread * unit(rng);
    c.lo = btVector3(c.centre.x() - half, c.centre.y() - 60.0f, c.centre.z() - half);
    c.hi = btVector3(c.centre.x() + half, c.centre.y() + 60.0f, c.centre.z() + half);
    CollectMeshLeaves(object, c.lo, c.hi, leaves);
    return c;
}

TEST(MeshRayTest, KeptLeavesReportEveryHitAsBulletsOwnMeshRayDoes) {
    std::mt19937 rng(11);
    TerrainObject terrain(rng);
    ASSERT_TRUE(ServesMesh(terrain.object));
    btCollisionObject& object = terrain.object;
    btBvhTriangleMeshShape& shape = terrain.shape;

    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    MeshColumn leaves;
    long rays = 0;
    long hitRays = 0;
    for (const btTransform& pose : TerrainPoses()) {
        object.setWorldTransform(pose);
        for (int box = 0; box < 400; ++box) {
            const auto [centre, lo, hi] = KeepColumn(object, rng, 0.2f, 8.0f, leaves);
            for (int r = 0; r < 1500; ++r) {
                auto inside = [&](float ySpread) {
                    return btVector3(lo.x() + (hi.x() - lo.x()) * unit(rng), centre.y() + ySpread * (unit(rng) - 0.5f),
                                     lo.z() + (hi.z() - lo.z()) * unit(rng));
                };
                btVector3 from = inside(8.0f);
                btVector3 to = inside(r % 3 == 0 ? 100.0f : 8.0f);
                if (r % 4 == 0) to = btVector3(from.x(), from.y() - 1.0f - 100.0f * unit(rng), from.z());  // straight down
                if (r % 4 == 1) {
                    // Short and slanted, as a wheel's ray: over one cell or a few.
                    const btVector3 way(unit(rng) - 0.5f, -unit(rng), unit(rng) - 0.5f);
                    to = from + way.normalized() * (0.05f + 1.2f * unit(rng));
                    to.setX(std::clamp(to.x(), lo.x(), hi.x()));
                    to.setZ(std::clamp(to.z(), lo.z(), hi.z()));
                }
                const btTransform fromPose(btMatrix3x3::getIdentity(), from);
                const btTransform toPose(btMatrix3x3::getIdentity(), to);
                EveryHit bullet;
                btCollisionWorld::rayTestSingle(fromPose, toPose, &object, &shape, object.getWorldTransform(), bullet);
                EveryHit kept;
                RayTestMeshLeaves(fromPose, toPose, object, leaves, kept);
                ASSERT_TRUE(Same(bullet.hits, kept.hits))
                    << "box " << box << " ray " << r << ": " << bullet.hits.size() << " hits vs " << kept.hits.size();
                ++rays;
                hitRays += !bullet.hits.empty();
            }
        }
    }
    EXPECT_GT(hitRays, rays / 4);
}

TEST(MeshRayTest, KeptLeavesSweepASphereAsTheTreeWalkDoes) {
    std::mt19937 rng(5);
    TerrainObject terrain(rng);
    ASSERT_TRUE(ServesMesh(terrain.object));
    btCollisionObject& object = terrain.object;
    btBvhTriangleMeshShape& shape = terrain.shape;

    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    MeshColumn leaves;
    long sweeps = 0;
    long hits = 0;
    for (const btTransform& pose : TerrainPoses()) {
        object.setWorldTransform(pose);
        for (int box = 0; box < 150; ++box) {
            const auto [centre, lo, hi] = KeepColumn(object, rng, 1.0f, 12.0f, leaves);
            for (int r = 0; r < 300; ++r) {
                // A sphere whose whole sweep stays in the box, grazing, rising over and running into the ground.
                const float radius = r % 7 == 0 ? 0.01f : 0.05f + 0.6f * unit(rng);
                auto inside = [&](float ySpread) {
                    return btVector3(lo.x() + radius + (hi.x() - lo.x() - 2 * radius) * unit(rng),
                                     centre.y() + ySpread * (unit(rng) - 0.5f),
                                     lo.z() + radius + (hi.z() - lo.z() - 2 * radius) * unit(rng));
                };
                const btVector3 from = inside(6.0f);
                const btVector3 to = inside(r % 3 == 0 ? 30.0f : 6.0f);
                const btScalar length = (to - from).length();
                if (length < 1e-3f) continue;
                const btVector3 dir = (to - from) / length;
                ShapeCastHit walked;
                ShapeCastHit kept;
                const CastOutcome a = CastSphereMesh(shape, pose, from, dir, radius, length, walked);
                const CastOutcome b = CastSphereMeshLeaves(shape, leaves, pose, from, dir, radius, length, kept);
                ASSERT_EQ(a, b) << "box " << box << " sweep " << r;
                if (a == CastOutcome::Hit) {
                    ASSERT_EQ(0, std::memcmp(&walked.t, &kept.t, sizeof walked.t)) << "box " << box << " sweep " << r;
                    for (int k = 0; k < 3; ++k) {
                        ASSERT_EQ(0, std::memcmp(&walked.normal[k], &kept.normal[k], sizeof(float)))
                            << "box " << box << " sweep " << r;
                    }
                    ++hits;
                }
                ++sweeps;
            }
        }
    }
    EXPECT_GT(hits, sweeps / 4);
}

}  // namespace
}  // namespace engine::detail
