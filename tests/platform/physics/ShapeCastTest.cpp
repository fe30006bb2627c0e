// The exact ray and sphere casts against boxes, spheres and capsules, checked against sphere
// tracing of each shape's signed distance in double precision on random poses and rays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "platform/physics/detail/ShapeCasts.h"
#include "ReferenceVector.h"

namespace engine::detail {
namespace {

using namespace reference;

enum class Kind { Box, Sphere, Capsule };

struct Shape {
    Kind kind;
    V half;           // box half extents
    double radius;    // sphere or capsule radius
    double halfHeight;
    int axis;         // capsule axis
    btTransform pose;
};

// Signed distance of a point in the shape's frame, grown by `grow`.
double Distance(const Shape& s, V p, double grow) {
    switch (s.kind) {
        case Kind::Box: {
            const V q{std::abs(p.x) - s.half.x, std::abs(p.y) - s.half.y, std::abs(p.z) - s.half.z};
            const V out{std::max(q.x, 0.0), std::max(q.y, 0.0), std::max(q.z, 0.0)};
            return Len(out) + std::min(std::max({q.x, q.y, q.z}), 0.0) - grow;
        }
        case Kind::Sphere:
            return Len(p) - s.radius - grow;
        case Kind::Capsule: {
            V onAxis{0, 0, 0};
            const double a = std::clamp(p[s.axis], -s.halfHeight, s.halfHeight);
            onAxis = s.axis == 0 ? V{a, 0, 0} : s.axis == 1 ? V{0, a, 0} : V{0, 0, a};
            return Len(p - onAxis) - s.radius - grow;
        }
    }
    return 0;
}

Reference Trace(const Shape& s, V from, V dir, double grow, double maxT) {
    Reference r;
    const btTransform inv = s.pose.inverse();
    const V f = FromBt(inv * btVector3(btScalar(from.x), btScalar(from.y), btScalar(from.z)));
    const V d = FromBt(inv.getBasis() * btVector3(btScalar(dir.x), btScalar(dir.y), btScalar(dir.z)));
    if (Distance(s, f, grow) < 0) {
        r.startsInside = true;
        return r;
    }
    double t = 0;
    double closest = 1e9;
    for (int i = 0; i < 100000 && t <= maxT; ++i) {
        const double dist = Distance(s, f + d * t, grow);
        closest = std::min(closest, dist);
        if (dist < 1e-7) {
            r.hit = true;
            r.t = t;
            const V p = f + d * t;
            const double e = 1e-6;
            const V local{Distance(s, p + V{e, 0, 0}, grow) - Distance(s, p - V{e, 0, 0}, grow),
                          Distance(s, p + V{0, e, 0}, grow) - Distance(s, p - V{0, e, 0}, grow),
                          Distance(s, p + V{0, 0, e}, grow) - Distance(s, p - V{0, 0, e}, grow)};
            r.normal = FromBt(s.pose.getBasis() * btVector3(btScalar(local.x), btScalar(local.y), btScalar(local.z))) *
                       (1.0 / Len(local));
            return r;
        }
        t += std::max(dist, 1e-6);
    }
    r.grazing = closest < 1e-3;
    return r;
}


std::unique_ptr<btCollisionShape> MakeShape(const Shape& s) {
    switch (s.kind) {
        case Kind::Box: {
            auto box = std::make_unique<btBoxShape>(Bt(s.half));
            box->setMargin(btScalar(std::min(0.04, 0.2 * std::min({s.half.x, s.half.y, s.half.z}))));
            return box;
        }
        case Kind::Sphere:
            return std::make_unique<btSphereShape>(btScalar(s.radius));
        case Kind::Capsule:
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(btScalar(s.radius), btScalar(2 * s.halfHeight));
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(btScalar(s.radius), btScalar(2 * s.halfHeight));
            return std::make_unique<btCapsuleShape>(btScalar(s.radius), btScalar(2 * s.halfHeight));
    }
    return nullptr;
}

struct Case {
    const char* name;
    Kind kind;
    double grow;  // 0: a ray; else the radius of the swept sphere
};

class ShapeCastTest : public ::testing::TestWithParam<Case> {};

TEST_P(ShapeCastTest, AgreesWithSphereTracingOnRandomShapesAndRays) {
    const Case c = GetParam();
    std::mt19937 rng(1234);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_real_distribution<double> size(0.05, 4.0);
    auto randomDir = [&] {
        V d{unit(rng), unit(rng), unit(rng)};
        while (Len(d) < 0.1) d = {unit(rng), unit(rng), unit(rng)};
        return d * (1.0 / Len(d));
    };
    int hits = 0;
    int misses = 0;
    int inside = 0;
    for (int i = 0; i < 3000; ++i) {
        Shape s{c.kind, {size(rng), size(rng), size(rng)}, size(rng) * 0.5, size(rng) * 0.5, i % 3, btTransform()};
        // Now and then a ground-sized slab, as wheels roll on.
        if (c.kind == Kind::Box && i % 10 == 0) s.half = {200.0, 0.5, 200.0};
        const V axis = randomDir();
        s.pose = btTransform(btQuaternion(Bt(axis), btScalar(unit(rng) * SIMD_PI)),
                             btVector3(btScalar(unit(rng) * 20), btScalar(unit(rng) * 5), btScalar(unit(rng) * 20)));
        const V centre = FromBt(s.pose.getOrigin());
        // Rays aimed near the shape, from up to 10 m away.
        const V from = centre + randomDir() * (size(rng) * 2.5);
        const V aim = centre + V{unit(rng), unit(rng), unit(rng)} * 2.0;
        V dir = aim - from;
        if (Len(dir) < 1e-3) dir = randomDir();
        dir = dir * (1.0 / Len(dir));
        const double maxT = 30.0;

        const auto shape = MakeShape(s);
        ShapeCastHit got;
        const CastOutcome outcome =
            CastAgainstShape(*shape, s.pose, Bt(from), Bt(dir), btScalar(c.grow), btScalar(maxT), got);
        // A swept sphere meets a box with its edges rounded by the margin, as contacts do.
        Shape traced = s;
        double grow = c.grow;
        if (c.kind == Kind::Box && c.grow > 0) {
            const double margin = static_cast<const btBoxShape&>(*shape).getMargin();
            traced.half = s.half - V{margin, margin, margin};
            grow += margin;
        }
        const Reference want = Trace(traced, from, dir, grow, maxT);
        SCOPED_TRACE(testing::Message() << "case " << i);
        if (want.startsInside) {
            ++inside;
            EXPECT_EQ(outcome, CastOutcome::StartsInside);
            continue;
        }
        if (want.grazing) continue;
        ASSERT_EQ(outcome == CastOutcome::Hit, want.hit);
        if (!want.hit) {
            ++misses;
            continue;
        }
        ++hits;
        // The first entry, on the surface to float precision (a 200 m box is in it). Where the
        // ray barely grazes the surface, rounding moves the entry along it more.
        const V point = from + dir * double(got.t);
        const V local = FromBt(s.pose.invXform(Bt(point)));
        EXPECT_NEAR(Distance(traced, local, grow), 0.0, 2e-5 + 1e-6 * want.t);
        EXPECT_NEAR(got.t, want.t, 1e-3);
        EXPECT_NEAR(got.normal.length(), 1.0f, 1e-5f);
        // On an edge or corner of a bare box the normal may be either face's.
        const V& p = local;
        const bool onEdge = c.kind == Kind::Box && c.grow == 0 &&
                            (int(std::abs(std::abs(p.x) - s.half.x) < 1e-3) + int(std::abs(std::abs(p.y) - s.half.y) < 1e-3) +
                             int(std::abs(std::abs(p.z) - s.half.z) < 1e-3)) > 1;
        if (!onEdge) {
            EXPECT_GT(Dot(FromBt(got.normal), want.normal), 0.9999) << "normal";
        }
    }
    // The random set covers every outcome.
    EXPECT_GT(hits, 300);
    EXPECT_GT(misses, 300);
    EXPECT_GT(inside, 30);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeCastTest,
                         ::testing::Values(Case{"BoxRay", Kind::Box, 0.0}, Case{"SphereRay", Kind::Sphere, 0.0},
                                           Case{"CapsuleRay", Kind::Capsule, 0.0},
                                           Case{"BoxSweep", Kind::Box, 0.3}, Case{"SphereSweep", Kind::Sphere, 0.3},
                                           Case{"CapsuleSweep", Kind::Capsule, 0.3}),
                         [](const auto& info) { return std::string(info.param.name); });

// A seeded sweep case for the quick cast tests: turned boxes (thin, ground-sized, with their
// margins), spheres and capsules, and sweeps of every size from near, far and inside.
struct SweepCase {
    Shape s;
    std::unique_ptr<btCollisionShape> shape;
    V from, dir;
    btScalar radius, maxT;

    CastOutcome Cast(btScalar r, ShapeCastHit& h) const {
        return CastAgainstShape(*shape, s.pose, Bt(from), Bt(dir), r, maxT, h);
    }
};

SweepCase RandomSweepCase(std::mt19937& rng, int i) {
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_real_distribution<double> size(0.05, 3.0);
    const Kind kind = i % 5 < 3 ? Kind::Box : (i % 5 == 3 ? Kind::Sphere : Kind::Capsule);
    Shape s{kind, {size(rng), size(rng) * 0.3, size(rng)}, size(rng) * 0.5, size(rng) * 0.5, i % 3, btTransform()};
    if (kind == Kind::Box && i % 17 == 0) s.half = {150.0, 0.5, 150.0};
    V axis{unit(rng), unit(rng), unit(rng)};
    if (Len(axis) < 0.1) axis = {0, 1, 0};
    s.pose = btTransform(btQuaternion(Bt(axis * (1.0 / Len(axis))), btScalar(unit(rng) * SIMD_PI)),
                         btVector3(btScalar(unit(rng) * 10), btScalar(unit(rng) * 2), btScalar(unit(rng) * 10)));
    auto shape = MakeShape(s);
    const V centre = FromBt(s.pose.getOrigin());
    const V from = centre + V{unit(rng), unit(rng) * 0.3, unit(rng)} * (1.0 + std::abs(unit(rng)) * 12.0);
    V dir = centre + V{unit(rng), unit(rng), unit(rng)} * 3.0 - from;
    if (Len(dir) < 1e-3) dir = {1, 0, 0};
    dir = dir * (1.0 / Len(dir));
    const btScalar radius = btScalar(0.02 + std::abs(unit(rng)) * 2.2);
    const btScalar maxT = btScalar(std::abs(unit(rng)) * 30.0);
    return {s, std::move(shape), from, dir, radius, maxT};
}

// Whether a sweep meets a shape, without where: the cast's own outcome over the seeded cases,
// leaving out those that graze it within a millimetre.
TEST(ShapeCastTest, MeetsShapeGivesTheCastsOutcome) {
    std::mt19937 rng(77);
    int outcomes[3] = {0, 0, 0};
    for (int i = 0; i < 6000; ++i) {
        const SweepCase c = RandomSweepCase(rng, i);
        const btScalar radius = c.radius, maxT = c.maxT;
        ShapeCastHit h;
        auto cast = [&](btScalar r) { return c.Cast(r, h); };
        const CastOutcome want = cast(radius);
        if (cast(radius - btScalar(1e-3)) != want || cast(radius + btScalar(1e-3)) != want) continue;  // grazing
        if (want == CastOutcome::Hit && h.t > maxT - btScalar(1e-3)) continue;  // meets it at the very end
        SCOPED_TRACE(testing::Message() << "case " << i);
        ASSERT_EQ(MeetsShape(*c.shape, c.s.pose, Bt(c.from), Bt(c.dir), radius, maxT), want);
        ++outcomes[static_cast<int>(want)];
    }
    EXPECT_GT(outcomes[static_cast<int>(CastOutcome::Miss)], 800);
    EXPECT_GT(outcomes[static_cast<int>(CastOutcome::Hit)], 800);
    EXPECT_GT(outcomes[static_cast<int>(CastOutcome::StartsInside)], 100);
}

// Where a sweep first touches a shape: the cast's outcome and distance to within a tenth of a
// millimetre over the seeded cases (boxes small beside the sphere among them), leaving out those
// that graze it within a millimetre.
TEST(ShapeCastTest, FirstTouchGivesTheCastsOutcomeAndDistance) {
    std::mt19937 rng(78);
    int outcomes[3] = {0, 0, 0};
    for (int i = 0; i < 6000; ++i) {
        const SweepCase c = RandomSweepCase(rng, i);
        const btScalar radius = c.radius, maxT = c.maxT;
        ShapeCastHit h;
        auto cast = [&](btScalar r) { return c.Cast(r, h); };
        if (cast(radius - btScalar(1e-3)) != cast(radius + btScalar(1e-3))) continue;  // grazing
        const CastOutcome want = cast(radius);
        if (want == CastOutcome::Hit && h.t > maxT - btScalar(1e-3)) continue;  // meets it at the very end
        SCOPED_TRACE(testing::Message() << "case " << i);
        btScalar t = -1;
        ASSERT_EQ(FirstTouch(*c.shape, c.s.pose, Bt(c.from), Bt(c.dir), radius, maxT, t), want);
        if (want == CastOutcome::Hit) {
            ASSERT_NEAR(t, h.t, 1e-4f);
        }
        ++outcomes[static_cast<int>(want)];
    }
    EXPECT_GT(outcomes[static_cast<int>(CastOutcome::Miss)], 800);
    EXPECT_GT(outcomes[static_cast<int>(CastOutcome::Hit)], 800);
    EXPECT_GT(outcomes[static_cast<int>(CastOutcome::StartsInside)], 100);
}

TEST(ShapeCastTest, RayFromInsideOrAlongAFaceAndTheFaceNormal) {
    const btVector3 half(1, 2, 3);
    ShapeCastHit hit;
    // Straight down onto the top face from 5 m above it.
    ASSERT_EQ(CastBox({0.5f, 7, 0}, {0, -1, 0}, half, 0, 100, hit), CastOutcome::Hit);
    EXPECT_FLOAT_EQ(hit.t, 5.0f);
    EXPECT_EQ(hit.normal, btVector3(0, 1, 0));
    // Too short to reach it.
    EXPECT_EQ(CastBox({0.5f, 7, 0}, {0, -1, 0}, half, 0, 4.9f, hit), CastOutcome::Miss);
    // From inside, and away from it.
    EXPECT_EQ(CastBox({0, 0, 0}, {0, -1, 0}, half, 0, 100, hit), CastOutcome::StartsInside);
    EXPECT_EQ(CastBox({0, 7, 0}, {0, 1, 0}, half, 0, 100, hit), CastOutcome::Miss);
    // Parallel to a face just outside it.
    EXPECT_EQ(CastBox({1.01f, 0, -10}, {0, 0, 1}, half, 0, 100, hit), CastOutcome::Miss);
}

// The box test axis by axis, as a walk of the broadphase has always done it.
bool RayMeetsAabbAxisByAxis(const CastRay& ray, const btVector3& lo, const btVector3& hi, btScalar grow, btScalar maxT,
                            btScalar& tEnter) {
    btScalar enter = 0;
    btScalar exit = maxT;
    for (int k = 0; k < 3; ++k) {
        const btScalar a = (lo[k] - grow - ray.from[k]) * ray.inverse[k];
        const btScalar b = (hi[k] + grow - ray.from[k]) * ray.inverse[k];
        enter = std::max(enter, std::min(a, b));
        exit = std::min(exit, std::max(a, b));
    }
    tEnter = enter;
    return enter <= exit;
}

TEST(ShapeCastTest, BoxTestInLanesGivesTheAxisByAxisAnswerBitForBit) {
    std::mt19937 rng(21);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    auto value = [&](int kind) {
        switch (kind % 5) {
            case 0: return 0.0f;
            case 1: return unit(rng) * (rng() % 2 ? 1e-20f : 1e-40f);  // its reciprocal huge, or infinite
            case 2: return unit(rng) * 2000.0f;
            default: return unit(rng) * 10.0f;
        }
    };
    int met = 0;
    for (int i = 0; i < 200000; ++i) {
        btVector3 direction(value(rng() % 5), value(rng() % 5), value(rng() % 5));
        if (i % 7 == 0) direction[rng() % 3] = 0.0f;
        if (direction.length2() > 0 && i % 3 != 0) direction.normalize();
        const CastRay ray(btVector3(value(rng() % 5), value(rng() % 5), value(rng() % 5)), direction, 50.0f * (unit(rng) + 1.0f));
        btVector3 lo(value(rng() % 5), value(rng() % 5), value(rng() % 5));
        btVector3 hi = lo + btVector3(std::abs(value(rng() % 5)), std::abs(value(rng() % 5)), std::abs(value(rng() % 5)));
        if (i % 11 == 0) std::swap(lo, hi);  // an empty box
        const btScalar grow = i % 2 ? 0.0f : std::abs(unit(rng));
        const btScalar maxT = i % 13 == 0 ? 0.0f : ray.length;
        btScalar expected = -1;
        btScalar lanes = -2;
        const bool want = RayMeetsAabbAxisByAxis(ray, lo, hi, grow, maxT, expected);
        ASSERT_EQ(want, RayMeetsAabb(ray, lo, hi, grow, maxT, lanes)) << i;
        ASSERT_EQ(0, std::memcmp(&expected, &lanes, sizeof expected)) << i << ": " << expected << " vs " << lanes;
        // Three floats followed by more, as the kept still boxes hold them.
        struct {
            float lo[3];
            float hi[3];
            float after[2];
        } box = {{lo.x(), lo.y(), lo.z()}, {hi.x(), hi.y(), hi.z()}, {1e30f, -1e30f}};
        btScalar fromFloats = -3;
        ASSERT_EQ(want, RayMeetsAabb(ray, box.lo, box.hi, grow, maxT, fromFloats)) << i;
        ASSERT_EQ(0, std::memcmp(&expected, &fromFloats, sizeof expected)) << i;
        met += want;
    }
    EXPECT_GT(met, 2000);
}

}  // namespace
}  // namespace engine::detail
