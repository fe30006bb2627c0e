#include "platform/physics/detail/TriangleCasts.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/detail/MeshTriangles.h"

namespace engine::detail {

namespace {

using D3 = glm::dvec3;

// Below this squared sine of its sharpest corner a triangle has no face worth solving: its
// edges, a hair apart, stand for it.
constexpr double kSliver2 = 1e-16;

D3 ToD(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btVector3 ToBtV(const D3& v) { return {btScalar(v.x), btScalar(v.y), btScalar(v.z)}; }
double Length2(const D3& v) { return glm::dot(v, v); }

double DistanceToSegment2(const D3& p, const D3& e0, const D3& e1) {
    const D3 e = e1 - e0;
    const double ee = Length2(e);
    const double s = ee > 0 ? std::clamp(glm::dot(p - e0, e) / ee, 0.0, 1.0) : 0.0;
    return Length2(p - e0 - e * s);
}

// Squared distance from p to the triangle (0, b, c): by the Voronoi regions of its corners and
// edges, else straight to its plane.
double DistanceToTriangle2(const D3& p, const D3& b, const D3& c, const D3& normal, double normal2) {
    const D3 zero(0.0);
    if (normal2 <= 0) {
        return std::min({DistanceToSegment2(p, zero, b), DistanceToSegment2(p, b, c), DistanceToSegment2(p, c, zero)});
    }
    const double d1 = glm::dot(b, p);
    const double d2 = glm::dot(c, p);
    if (d1 <= 0 && d2 <= 0) return Length2(p);
    const D3 bp = p - b;
    const double d3 = glm::dot(b, bp);
    const double d4 = glm::dot(c, bp);
    if (d3 >= 0 && d4 <= d3) return Length2(bp);
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return DistanceToSegment2(p, zero, b);
    const D3 cp = p - c;
    const double d5 = glm::dot(b, cp);
    const double d6 = glm::dot(c, cp);
    if (d6 >= 0 && d5 <= d6) return Length2(cp);
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return DistanceToSegment2(p, zero, c);
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return DistanceToSegment2(p, b, c);
    const double h = glm::dot(p, normal);
    return h * h / normal2;
}

struct Touch {
    double t = 0;
    D3 normal{0.0};
};

// A sphere of `radius` round `centre`, met from outside it.
bool CastCorner(const D3& from, const D3& dir, const D3& centre, double radius, double maxT, Touch& out) {
    const D3 m = from - centre;
    const double b = glm::dot(m, dir);
    const double c = Length2(m) - radius * radius;
    if (c < 0 || b >= 0) return false;
    const double disc = b * b - c;
    if (disc < 0) return false;
    // The nearer root as c / (-b + sqrt): no cancellation when the sweep grazes it.
    const double t = c / (-b + std::sqrt(disc));
    if (t > maxT) return false;
    out.t = t;
    out.normal = glm::normalize(m + dir * t);
    return true;
}

// The round side of an edge from e0 to e1 grown by `radius` (its ends are the corners' spheres).
bool CastEdgeSide(const D3& from, const D3& dir, const D3& e0, const D3& e1, double radius, double maxT, Touch& out) {
    const D3 e = e1 - e0;
    const double ee = Length2(e);
    if (ee <= 0) return false;
    const D3 m = from - e0;
    const double md = glm::dot(m, e);
    const double nd = glm::dot(dir, e);
    // Both across the edge's line: the start's offset from it and the direction's.
    const D3 mPerp = m - e * (md / ee);
    const D3 dPerp = dir - e * (nd / ee);
    const double a = Length2(dPerp);
    const double b = glm::dot(mPerp, dPerp);
    const double c = Length2(mPerp) - radius * radius;
    if (a <= 1e-20 || c < 0 || b >= 0) return false;
    const double disc = b * b - a * c;
    if (disc < 0) return false;
    const double t = c / (-b + std::sqrt(disc));
    if (t > maxT) return false;
    const double along = md + nd * t;
    if (along < 0 || along > ee) return false;
    out.t = t;
    out.normal = glm::normalize(mPerp + dPerp * t);
    return true;
}

void KeepNearer(bool hit, const Touch& candidate, bool& found, Touch& best) {
    if (!hit || (found && candidate.t >= best.t)) return;
    best = candidate;
    found = true;
}

}  // namespace

CastOutcome CastSphereTriangle(const btVector3& fromF, const btVector3& dirF, const btVector3& aF, const btVector3& bF,
                               const btVector3& cF, btScalar radiusF, btScalar maxTF, ShapeCastHit& out) {
    // In double about the first corner: a thin triangle's normal, and the height of a start
    // metres away over its plane, keep their precision.
    const D3 a = ToD(aF);
    const D3 ab = ToD(bF) - a;
    const D3 ac = ToD(cF) - a;
    const D3 p = ToD(fromF) - a;
    const D3 dir = ToD(dirF);
    const double radius = radiusF;
    const double maxT = maxTF;

    const D3 normal = glm::cross(ab, ac);
    double normal2 = Length2(normal);
    if (normal2 <= kSliver2 * Length2(ab) * Length2(ac)) normal2 = 0;
    if (DistanceToTriangle2(p, ab, ac, normal, normal2) < radius * radius) return CastOutcome::StartsInside;

    if (normal2 > 0) {
        // The face moved out by the radius, on the side the sweep starts.
        const D3 unit = normal / std::sqrt(normal2);
        double height = glm::dot(p, unit);
        D3 facing = unit;
        if (height < 0) {
            height = -height;
            facing = -unit;
        }
        const double closing = -glm::dot(dir, facing);
        if (height >= radius) {
            // Level with or leaving the plane, it can come no nearer than it starts.
            if (closing <= 0) return CastOutcome::Miss;
            const double t = (height - radius) / closing;
            const D3 q = p + dir * t - facing * radius;  // where it touches the plane
            const bool inside = glm::dot(glm::cross(ab, q), normal) >= 0 &&
                                glm::dot(glm::cross(ac - ab, q - ab), normal) >= 0 &&
                                glm::dot(glm::cross(-ac, q - ac), normal) >= 0;
            if (inside) {
                // A convex shape is met first where its face is: nothing else comes sooner.
                if (t > maxT) return CastOutcome::Miss;
                out.t = btScalar(t);
                out.normal = ToBtV(facing);
                return CastOutcome::Hit;
            }
        }
    }

    // Beside the face: the nearest of the edges' round sides and the corners.
    bool found = false;
    Touch best;
    Touch candidate;
    const D3 corners[3] = {D3(0.0), ab, ac};
    for (int k = 0; k < 3; ++k) {
        const D3& e0 = corners[k];
        const D3& e1 = corners[(k + 1) % 3];
        KeepNearer(CastEdgeSide(p, dir, e0, e1, radius, found ? best.t : maxT, candidate), candidate, found, best);
        KeepNearer(CastCorner(p, dir, e0, radius, found ? best.t : maxT, candidate), candidate, found, best);
    }
    if (!found) return CastOutcome::Miss;
    out.t = btScalar(best.t);
    out.normal = ToBtV(best.normal);
    return CastOutcome::Hit;
}

CastOutcome CastSphereMesh(btBvhTriangleMeshShape& mesh, const btTransform& pose, const btVector3& from,
                           const btVector3& dir, btScalar radius, btScalar maxT, ShapeCastHit& out) {
    btOptimizedBvh* tree = mesh.getOptimizedBvh();
    const btStridingMeshInterface* triangles = mesh.getMeshInterface();
    if (!tree || !triangles || !std::isfinite(maxT)) return CastOutcome::Unsupported;
    const btMatrix3x3& basis = pose.getBasis();
    struct Walk : btNodeOverlapCallback {
        void processNode(int part, int index) override {
            btVector3 corner[3];
            ReadTriangle(*triangles, part, index, corner);
            ShapeCastHit h;
            const btScalar limit = found ? best.t : maxT;
            if (CastSphereTriangle(from, dir, corner[0], corner[1], corner[2], radius, limit, h) == CastOutcome::Hit &&
                (!found || h.t < best.t)) {
                best = h;
                found = true;
            }
        }
        const btStridingMeshInterface* triangles = nullptr;
        btVector3 from;
        btVector3 dir;
        btScalar radius = 0;
        btScalar maxT = 0;
        bool found = false;
        ShapeCastHit best;
    } walk;
    walk.triangles = triangles;
    walk.from = pose.invXform(from);
    walk.dir = dir * basis;
    walk.radius = radius + mesh.getMargin();
    walk.maxT = maxT;
    // The tree's boxes hold the bare triangles: a box of the grown sphere, with a hair to spare,
    // swept along the whole reach finds every triangle it may meet.
    const btScalar half = walk.radius * btScalar(1.001) + btScalar(1e-4);
    const btVector3 extent(half, half, half);
    tree->reportBoxCastOverlappingNodex(&walk, walk.from, walk.from + walk.dir * maxT, -extent, extent);
    if (!walk.found) return CastOutcome::Miss;
    out.t = walk.best.t;
    out.normal = basis * walk.best.normal;
    return CastOutcome::Hit;
}

CastOutcome CastSphereMeshLeaves(const btBvhTriangleMeshShape& mesh, const MeshColumn& column, const btTransform& pose,
                                 const btVector3& from, const btVector3& dir, btScalar radius, btScalar maxT,
                                 ShapeCastHit& out) {
    if (!std::isfinite(maxT)) return CastOutcome::Unsupported;
    if (column.leaves.empty()) return CastOutcome::Miss;
    // As CastSphereMesh: the sweep in the mesh's frame against triangles grown by its margin.
    const btMatrix3x3& basis = pose.getBasis();
    const btVector3 localFrom = pose.invXform(from);
    const btVector3 localDir = dir * basis;
    const btScalar grown = radius + mesh.getMargin();
    // A triangle the grown sphere meets has its leaf's box within the grown radius of the path,
    // well inside the margin the tree's box cast grows boxes by: more leaves may be solved than
    // the tree visits, none of which is met, in the tree's order as it visits them.
    const btScalar half = grown * btScalar(1.001) + btScalar(1e-4);
    const CastRay path(localFrom, localDir, maxT);
    bool found = false;
    ShapeCastHit best;
    for (const MeshLeaf& leaf : column.leaves) {
        btScalar enter = 0;
        if (!RayMeetsAabb(path, leaf.bounds[0], leaf.bounds[1], half, maxT, enter)) continue;
        ShapeCastHit h;
        const btScalar limit = found ? best.t : maxT;
        if (CastSphereTriangle(localFrom, localDir, leaf.triangle[0], leaf.triangle[1], leaf.triangle[2], grown, limit, h) ==
                CastOutcome::Hit &&
            (!found || h.t < best.t)) {
            best = h;
            found = true;
        }
    }
    if (!found) return CastOutcome::Miss;
    out.t = best.t;
    out.normal = basis * best.normal;
    return CastOutcome::Hit;
}

}  // namespace engine::detail
