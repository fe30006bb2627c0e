// The exact sphere sweep against triangles and meshes, checked against a double-precision
// solution: the distance from a point moving along a line to a triangle is convex in time, so
// its least value and the first time it comes down to the radius can be searched for outright.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/detail/TriangleCasts.h"
#include "ReferenceVector.h"

namespace engine::detail {
namespace {

using namespace reference;

// What the cast is handed: the same point in float.
V Rounded(V v) { return FromBt(Bt(v)); }

struct Triangle {
    V a, b, c;
};

V ClosestOnSegment(V p, V a, V b) {
    const V e = b - a;
    const double ee = Dot(e, e);
    const double s = ee > 0 ? std::clamp(Dot(p - a, e) / ee, 0.0, 1.0) : 0.0;
    return a + e * s;
}

// The triangle's nearest point: on its face when the point lies over it, else on an edge.
V ClosestOnTriangle(V p, const Triangle& t) {
    const V n = Cross(t.b - t.a, t.c - t.a);
    const double nn = Dot(n, n);
    if (nn > 1e-18) {
        const V q = p - n * (Dot(p - t.a, n) / nn);
        if (Dot(Cross(t.b - t.a, q - t.a), n) >= 0 && Dot(Cross(t.c - t.b, q - t.b), n) >= 0 &&
            Dot(Cross(t.a - t.c, q - t.c), n) >= 0) {
            return q;
        }
    }
    V best = ClosestOnSegment(p, t.a, t.b);
    for (const V q : {ClosestOnSegment(p, t.b, t.c), ClosestOnSegment(p, t.c, t.a)}) {
        if (Len(p - q) < Len(p - best)) best = q;
    }
    return best;
}

Reference Solve(const Triangle& tri, V from, V dir, double radius, double maxT) {
    auto gap = [&](double t) {
        const V p = from + dir * t;
        return Len(p - ClosestOnTriangle(p, tri)) - radius;
    };
    Reference r;
    if (gap(0) < 0) {
        r.startsInside = true;
        return r;
    }
    // The least gap over the reach (golden section: the gap is convex in t).
    double lo = 0;
    double hi = maxT;
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int i = 0; i < 200; ++i) {
        const double m1 = hi - g * (hi - lo);
        const double m2 = lo + g * (hi - lo);
        if (gap(m1) < gap(m2)) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    const double least = gap((lo + hi) / 2);
    if (std::abs(least) < 1e-4 || std::abs(gap(maxT)) < 1e-4) {
        r.grazing = true;
        return r;
    }
    if (least > 0) return r;
    // The first touch: the gap falls from the start to its least value.
    double a = 0;
    double b = (lo + hi) / 2;
    for (int i = 0; i < 200; ++i) {
        const double m = (a + b) / 2;
        (gap(m) > 0 ? a : b) = m;
    }
    r.hit = true;
    r.t = (a + b) / 2;
    const V p = from + dir * r.t;
    r.normal = Unit(p - ClosestOnTriangle(p, tri));
    return r;
}

struct Sweep {
    V from;
    V dir;
    double radius;
};

class TriangleCastTest : public ::testing::Test {
protected:
    std::mt19937 rng{4321};
    std::uniform_real_distribution<double> unit{-1.0, 1.0};

    V RandomDir() {
        V d{unit(rng), unit(rng), unit(rng)};
        while (Len(d) < 0.1) d = {unit(rng), unit(rng), unit(rng)};
        return Unit(d);
    }
    double Size(double lo, double hi) { return lo + (hi - lo) * (unit(rng) + 1) / 2; }

    // Triangles of all sorts: fair ones, slivers, a ground-sized one now and then.
    Triangle RandomTriangle(int i) {
        const V centre{unit(rng) * 20, unit(rng) * 5, unit(rng) * 20};
        const double size = i % 10 == 0 ? 100.0 : Size(0.05, 6.0);
        Triangle t{centre + RandomDir() * size, centre + RandomDir() * size, centre + RandomDir() * size};
        if (i % 7 == 0) t.c = t.a + (t.b - t.a) * Size(0.1, 0.9) + RandomDir() * (size * 1e-3);
        return {Rounded(t.a), Rounded(t.b), Rounded(t.c)};
    }

    // From up to 10 m away, aimed near a point of the triangle.
    Sweep RandomSweep(const Triangle& t) {
        const double wa = Size(0, 1);
        const double wb = Size(0, 1) * (1 - wa);
        const V on = t.a + (t.b - t.a) * wa + (t.c - t.a) * wb;
        const V from = on + RandomDir() * Size(0.05, 10.0);
        const V aim = on + V{unit(rng), unit(rng), unit(rng)} * 1.5;
        V dir = aim - from;
        if (Len(dir) < 1e-3) dir = RandomDir();
        return {Rounded(from), Rounded(Unit(dir)), double(btScalar(Size(0.02, 0.6)))};
    }
};

TEST_F(TriangleCastTest, AgreesWithTheDoublePrecisionSolutionOnRandomTrianglesAndSweeps) {
    int hits = 0;
    int misses = 0;
    int inside = 0;
    const double maxT = 15.0;
    for (int i = 0; i < 6000; ++i) {
        const Triangle tri = RandomTriangle(i);
        const Sweep s = RandomSweep(tri);
        ShapeCastHit got;
        const CastOutcome outcome = CastSphereTriangle(Bt(s.from), Bt(s.dir), Bt(tri.a), Bt(tri.b), Bt(tri.c),
                                                       btScalar(s.radius), btScalar(maxT), got);
        const Reference want = Solve(tri, s.from, s.dir, s.radius, maxT);
        SCOPED_TRACE(testing::Message() << "case " << i);
        if (want.grazing) continue;
        if (want.startsInside) {
            ++inside;
            EXPECT_EQ(outcome, CastOutcome::StartsInside);
            continue;
        }
        ASSERT_EQ(outcome == CastOutcome::Hit, want.hit) << "outcome " << int(outcome);
        if (!want.hit) {
            ++misses;
            continue;
        }
        ++hits;
        // On the grown surface to float precision; along the sweep as near as a shallow touch allows.
        const V at = s.from + s.dir * double(got.t);
        EXPECT_NEAR(Len(at - ClosestOnTriangle(at, tri)), s.radius, 2e-5 + 2e-6 * (Len(s.from) + want.t));
        EXPECT_NEAR(got.t, want.t, 1e-3);
        EXPECT_NEAR(got.normal.length(), 1.0f, 1e-5f);
        EXPECT_GT(Dot(FromBt(got.normal), want.normal), 0.999) << "normal";
    }
    EXPECT_GT(hits, 1000);
    EXPECT_GT(misses, 1000);
    EXPECT_GT(inside, 200);
}

TEST_F(TriangleCastTest, FaceEdgeCornerGrazeAndStart) {
    // A right triangle on the ground, swept by spheres of 0.25 m.
    const btVector3 a(0, 0, 0);
    const btVector3 b(2, 0, 0);
    const btVector3 c(0, 0, 2);
    const btScalar r = 0.25f;
    struct Row {
        const char* name;
        btVector3 from;
        btVector3 dir;
        CastOutcome outcome;
        float t;
        btVector3 normal;
    };
    const btVector3 down(0, -1, 0);
    const btVector3 kAny(0, 0, 0);
    const float edgeT = 5.0f - std::sqrt(r * r - 0.1f * 0.1f);  // 0.1 m above the edge a-b's line
    const Row rows[] = {
        {"face from above", {0.5f, 3, 0.5f}, down, CastOutcome::Hit, 3 - r, {0, 1, 0}},
        {"face from below", {0.5f, -3, 0.5f}, {0, 1, 0}, CastOutcome::Hit, 3 - r, {0, -1, 0}},
        {"beside the edge a-b", {1, 0, -5}, {0, 0, 1}, CastOutcome::Hit, 5 - r, {0, 0, -1}},
        {"past the edge a-b's side", {1, 0.1f, -5}, {0, 0, 1}, CastOutcome::Hit, edgeT, {0, 0.4f, -std::sqrt(1 - 0.16f)}},
        {"onto the corner a", {-3, 0, 0}, {1, 0, 0}, CastOutcome::Hit, 3 - r, {-1, 0, 0}},
        {"level with the face, grazing over it", {0.5f, r + 0.002f, -5}, {0, 0, 1}, CastOutcome::Miss, 0, kAny},
        {"level with the face, just low enough", {0.5f, r - 0.002f, -5}, {0, 0, 1}, CastOutcome::Hit,
         5 - std::sqrt(r * r - (r - 0.002f) * (r - 0.002f)), kAny},
        {"away from the face", {0.5f, 1, 0.5f}, {0, 1, 0}, CastOutcome::Miss, 0, kAny},
        {"too short", {0.5f, 3, 0.5f}, down, CastOutcome::Miss, 0, kAny},
        {"starting on it", {0.5f, 0.1f, 0.5f}, down, CastOutcome::StartsInside, 0, kAny},
        {"starting beside a corner", {-0.2f, 0, -0.1f}, {-1, 0, 0}, CastOutcome::StartsInside, 0, kAny},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShapeCastHit hit;
        const btScalar maxT = std::string(row.name) == "too short" ? btScalar(2.7f) : btScalar(20);
        ASSERT_EQ(CastSphereTriangle(row.from, row.dir, a, b, c, r, maxT, hit), row.outcome);
        if (row.outcome != CastOutcome::Hit) continue;
        EXPECT_NEAR(hit.t, row.t, 1e-5f);
        if (!row.normal.isZero()) {
            EXPECT_GT(hit.normal.dot(row.normal.normalized()), 0.9999f);
        }
    }
    // A degenerate triangle is its edge.
    ShapeCastHit hit;
    ASSERT_EQ(CastSphereTriangle({1, 3, 0}, down, a, b, b * 0.5f, r, 20, hit), CastOutcome::Hit);
    EXPECT_NEAR(hit.t, 3 - r, 1e-5f);
}

// A mesh's nearest hit is the nearest of its triangles' hits, with the triangles grown by its
// margin: the tree walk leaves out none that the sweep meets.
TEST_F(TriangleCastTest, MeshMeetsItsNearestTriangle) {
    // Rolling ground on a 1 m grid with a few loose triangles standing on it.
    auto triangles = std::make_unique<btTriangleMesh>();
    std::vector<Triangle> soup;
    auto height = [](double x, double z) { return 0.4 * std::sin(x * 0.7) * std::cos(z * 0.5); };
    for (int i = -10; i < 10; ++i) {
        for (int j = -10; j < 10; ++j) {
            const V p00{double(i), height(i, j), double(j)};
            const V p10{double(i + 1), height(i + 1, j), double(j)};
            const V p01{double(i), height(i, j + 1), double(j + 1)};
            const V p11{double(i + 1), height(i + 1, j + 1), double(j + 1)};
            soup.push_back({p00, p01, p11});
            soup.push_back({p00, p11, p10});
        }
    }
    for (int i = 0; i < 40; ++i) {
        const V at{unit(rng) * 9, 1.0 + unit(rng), unit(rng) * 9};
        soup.push_back({at + RandomDir() * 1.5, at + RandomDir() * 1.5, at + RandomDir() * 1.5});
    }
    for (Triangle& t : soup) {
        t = {Rounded(t.a), Rounded(t.b), Rounded(t.c)};
        triangles->addTriangle(Bt(t.a), Bt(t.b), Bt(t.c));
    }
    btBvhTriangleMeshShape mesh(triangles.get(), true);
    mesh.setMargin(0.01f);
    const btTransform pose(btQuaternion(btVector3(0.3f, 1, 0.2f).normalized(), 0.8f), btVector3(5, 1, -3));
    const double margin = mesh.getMargin();

    int hits = 0;
    int checked = 0;
    for (int i = 0; i < 800; ++i) {
        const V fromLocal = Rounded({unit(rng) * 9, 0.5 + 3 * std::abs(unit(rng)), unit(rng) * 9});
        const V dirLocal = Rounded(Unit(V{unit(rng), -std::abs(unit(rng)), unit(rng)}));
        const double radius = double(btScalar(Size(0.05, 0.5)));
        const double maxT = 12.0;
        // The answer over all triangles, skipping those it starts in.
        Reference want;
        bool ambiguous = false;
        for (const Triangle& t : soup) {
            // Only triangles whose bounding spheres the sweep comes near need solving.
            const V centre = (t.a + t.b + t.c) * (1.0 / 3.0);
            const double bound = std::max({Len(t.a - centre), Len(t.b - centre), Len(t.c - centre)});
            const V end = fromLocal + dirLocal * maxT;
            if (Len(centre - ClosestOnSegment(centre, fromLocal, end)) > bound + radius + margin + 0.01) continue;
            const Reference r = Solve(t, fromLocal, dirLocal, radius + margin, maxT);
            ambiguous = ambiguous || r.grazing;
            if (r.hit && (!want.hit || r.t < want.t)) want = r;
        }
        if (ambiguous) continue;
        ++checked;
        const btVector3 from = pose * Bt(fromLocal);
        const btVector3 dir = pose.getBasis() * Bt(dirLocal);
        ShapeCastHit got;
        const CastOutcome outcome = CastSphereMesh(mesh, pose, from, dir, btScalar(radius), btScalar(maxT), got);
        SCOPED_TRACE(testing::Message() << "sweep " << i);
        ASSERT_EQ(outcome == CastOutcome::Hit, want.hit);
        if (!want.hit) continue;
        ++hits;
        EXPECT_NEAR(got.t, want.t, 1e-3);
        const V normal = FromBt(pose.getBasis().transpose() * got.normal);
        EXPECT_GT(Dot(normal, want.normal), 0.999);
    }
    EXPECT_GT(checked, 500);
    EXPECT_GT(hits, 300);
    EXPECT_LT(hits, checked);
}

}  // namespace
}  // namespace engine::detail
