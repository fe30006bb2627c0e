#include "platform/physics/detail/ShapeCasts.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/SmallStableSort.h"

namespace engine::detail {

namespace {

// Entry of a ray starting outside an axis-aligned box centred on the origin, within [0, maxT].
bool SlabEnter(const btVector3& from, const btVector3& dir, const btVector3& half, btScalar maxT, btScalar& t,
               btVector3& normal) {
    btScalar enter = -BT_LARGE_FLOAT;
    btScalar exit = maxT;
    int axis = -1;
    btScalar side = 0;
    for (int k = 0; k < 3; ++k) {
        if (dir[k] == btScalar(0)) {
            if (from[k] < -half[k] || from[k] > half[k]) return false;
            continue;
        }
        const btScalar inv = btScalar(1) / dir[k];
        btScalar t0 = (-half[k] - from[k]) * inv;
        btScalar t1 = (half[k] - from[k]) * inv;
        btScalar s = -1;  // moving up the axis enters through the face looking down it
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > enter) {
            enter = t0;
            axis = k;
            side = s;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    if (axis < 0 || enter < btScalar(0)) return false;
    t = enter;
    normal.setValue(0, 0, 0);
    normal[axis] = side;
    return true;
}

// Squared distance from a point to an axis-aligned box centred on the origin.
btScalar DistanceToBox2(const btVector3& p, const btVector3& half) {
    btScalar d2 = 0;
    for (int k = 0; k < 3; ++k) {
        const btScalar out = std::abs(p[k]) - half[k];
        if (out > 0) d2 += out * out;
    }
    return d2;
}

// How far along the ray to move its start before solving: to near the shape, so that the
// squares of a far start do not swamp a small shape in float.
btScalar SkipTowards(const btVector3& from, const btVector3& dir, btScalar reach) {
    return std::max(btScalar(0), -from.dot(dir) - btScalar(2) * reach);
}

void KeepNearer(CastOutcome outcome, const ShapeCastHit& candidate, bool& found, ShapeCastHit& best) {
    if (outcome != CastOutcome::Hit || (found && candidate.t >= best.t)) return;
    best = candidate;
    found = true;
}

}  // namespace

CastRay::CastRay(const btVector3& f, const btVector3& unitDirection, btScalar l)
    : from(f), direction(unitDirection), length(l) {
    for (int k = 0; k < 3; ++k) {
        inverse[k] = direction[k] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[k];
    }
    fromLanes = LanesOf(&from[0]);
    inverseLanes = LanesOf(&inverse[0]);
}

CastOutcome CastSphere(const btVector3& start, const btVector3& dir, btScalar radius, btScalar maxT, ShapeCastHit& out) {
    if (start.length2() < radius * radius) return CastOutcome::StartsInside;
    if (start.dot(dir) >= btScalar(0)) return CastOutcome::Miss;
    const btScalar skip = SkipTowards(start, dir, radius);
    const btVector3 from = start + dir * skip;
    const btScalar b = from.dot(dir);
    const btScalar c = std::max(btScalar(0), from.length2() - radius * radius);
    const btScalar disc = b * b - c;
    if (disc < btScalar(0)) return CastOutcome::Miss;
    // The nearer root as c / (-b + sqrt): no cancellation when the ray grazes the sphere.
    const btScalar t = c / (-b + std::sqrt(disc));
    if (skip + t > maxT) return CastOutcome::Miss;
    out.t = skip + t;
    out.normal = (from + dir * t).normalized();
    return CastOutcome::Hit;
}

CastOutcome CastCapsule(const btVector3& from, const btVector3& dir, int axis, btScalar halfHeight, btScalar radius,
                        btScalar maxT, ShapeCastHit& out) {
    btVector3 onAxis(0, 0, 0);
    onAxis[axis] = std::clamp(from[axis], -halfHeight, halfHeight);
    if ((from - onAxis).length2() < radius * radius) return CastOutcome::StartsInside;

    bool found = false;
    ShapeCastHit candidate;
    for (const btScalar end : {-halfHeight, halfHeight}) {
        btVector3 centre(0, 0, 0);
        centre[axis] = end;
        KeepNearer(CastSphere(from - centre, dir, radius, maxT, candidate), candidate, found, out);
    }
    // The round side between the end spheres.
    const btScalar skip = SkipTowards(from, dir, radius + halfHeight);
    btVector3 f = from + dir * skip;
    btVector3 d = dir;
    const btScalar f0 = f[axis];
    f[axis] = 0;
    d[axis] = 0;
    const btScalar a = d.length2();
    const btScalar b = f.dot(d);
    const btScalar c = f.length2() - radius * radius;
    if (a > btScalar(1e-12) && c >= btScalar(0) && b < btScalar(0)) {
        const btScalar disc = b * b - a * c;
        if (disc >= btScalar(0)) {
            const btScalar t = c / (-b + std::sqrt(disc));
            const btScalar along = f0 + dir[axis] * t;
            if (skip + t <= maxT && std::abs(along) <= halfHeight && (!found || skip + t < out.t)) {
                out.t = skip + t;
                out.normal = (f + d * t).normalized();
                found = true;
            }
        }
    }
    return found ? CastOutcome::Hit : CastOutcome::Miss;
}

CastOutcome CastBox(const btVector3& from, const btVector3& dir, const btVector3& half, btScalar radius, btScalar maxT,
                    ShapeCastHit& out) {
    // A ray (radius 0) is never nearer the box than its radius: only starting inside counts.
    if ((radius != btScalar(0) && DistanceToBox2(from, half) < radius * radius) ||
        (radius <= btScalar(0) && std::abs(from.x()) < half.x() && std::abs(from.y()) < half.y() &&
         std::abs(from.z()) < half.z())) {
        return CastOutcome::StartsInside;
    }
    if (radius <= btScalar(0)) {
        return SlabEnter(from, dir, half, maxT, out.t, out.normal) ? CastOutcome::Hit : CastOutcome::Miss;
    }
    // The box grown by a sphere: three boxes each grown along one axis, joined by capsules
    // along the twelve edges. Most casts meet a flat face of the grown box outright.
    const btVector3 grown = half + btVector3(radius, radius, radius);
    btScalar t = 0;
    btVector3 normal;
    const bool startsInGrown =
        std::abs(from.x()) <= grown.x() && std::abs(from.y()) <= grown.y() && std::abs(from.z()) <= grown.z();
    if (!startsInGrown) {
        if (!SlabEnter(from, dir, grown, maxT, t, normal)) return CastOutcome::Miss;
        const btVector3 p = from + dir * t;
        int outside = 0;
        for (int k = 0; k < 3; ++k) {
            if (normal[k] == btScalar(0) && std::abs(p[k]) > half[k]) ++outside;
        }
        if (outside == 0) {
            out.t = t;
            out.normal = normal;
            return CastOutcome::Hit;
        }
    }
    bool found = false;
    ShapeCastHit candidate;
    for (int k = 0; k < 3; ++k) {
        btVector3 slab = half;
        slab[k] += radius;
        const bool hit = SlabEnter(from, dir, slab, maxT, candidate.t, candidate.normal);
        KeepNearer(hit ? CastOutcome::Hit : CastOutcome::Miss, candidate, found, out);
    }
    for (int k = 0; k < 3; ++k) {
        const int i = (k + 1) % 3;
        const int j = (k + 2) % 3;
        for (const btScalar si : {btScalar(-1), btScalar(1)}) {
            for (const btScalar sj : {btScalar(-1), btScalar(1)}) {
                btVector3 edge(0, 0, 0);
                edge[i] = si * half[i];
                edge[j] = sj * half[j];
                KeepNearer(CastCapsule(from - edge, dir, k, half[k], radius, maxT, candidate), candidate, found, out);
            }
        }
    }
    return found ? CastOutcome::Hit : CastOutcome::Miss;
}

CastOutcome CastAgainstShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                             const btVector3& unitDirection, btScalar radius, btScalar maxT, ShapeCastHit& out) {
    CastOutcome outcome = CastOutcome::Unsupported;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            const btMatrix3x3& basis = pose.getBasis();
            // A ray meets the box's faces; a swept sphere meets it as Bullet's contacts do, with
            // its edges rounded by the margin.
            const btScalar round = radius > btScalar(0) ? box.getMargin() : btScalar(0);
            const btVector3 half = box.getHalfExtentsWithMargin() - btVector3(round, round, round);
            outcome = CastBox(pose.invXform(from), unitDirection * basis, half, radius + round, maxT, out);
            if (outcome == CastOutcome::Hit) out.normal = basis * out.normal;
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const auto& sphere = static_cast<const btSphereShape&>(shape);
            outcome = CastSphere(from - pose.getOrigin(), unitDirection, sphere.getRadius() + radius, maxT, out);
            break;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const btMatrix3x3& basis = pose.getBasis();
            outcome = CastCapsule(pose.invXform(from), unitDirection * basis, capsule.getUpAxis(), capsule.getHalfHeight(),
                                  capsule.getRadius() + radius, maxT, out);
            if (outcome == CastOutcome::Hit) out.normal = basis * out.normal;
            break;
        }
        default:
            break;
    }
    return outcome;
}

namespace {

// Where the segment from + dir t, 0 <= t <= maxT, crosses the planes of the box's faces, in
// order, with both ends: the squared distance to the box is quadratic between two neighbours.
// Returns how many of the eight places were filled.
int FaceCuts(const btVector3& from, const btVector3& dir, const btVector3& half, btScalar maxT, btScalar (&cuts)[8]) {
    int n = 0;
    cuts[n++] = 0;
    for (int k = 0; k < 3; ++k) {
        if (dir[k] == btScalar(0)) continue;
        for (const btScalar side : {-half[k], half[k]}) {
            const btScalar t = (side - from[k]) / dir[k];
            if (t > btScalar(0) && t < maxT) cuts[n++] = t;
        }
    }
    cuts[n++] = std::max(maxT, btScalar(0));
    SmallStableSort(cuts, cuts + n, std::less<btScalar>());
    return n;
}

}  // namespace

bool SegmentNearBox(const btVector3& from, const btVector3& dir, const btVector3& half, btScalar radius, btScalar maxT) {
    // The squared distance to the box along the segment is convex: its least value lies at the
    // vertex of one of the pieces between face cuts, or at an end of one.
    btScalar cuts[8];
    const int n = FaceCuts(from, dir, half, maxT, cuts);
    const btScalar reach2 = radius * radius;
    for (int i = 0; i + 1 < n; ++i) {
        const btScalar a = cuts[i];
        const btScalar b = cuts[i + 1];
        const btScalar mid = (a + b) * btScalar(0.5);
        // The axes the piece lies outside of, each adding (c + d t)^2.
        btScalar qa = 0;
        btScalar qb = 0;
        for (int k = 0; k < 3; ++k) {
            const btScalar p = from[k] + dir[k] * mid;
            if (p > half[k]) {
                qa += dir[k] * dir[k];
                qb += (from[k] - half[k]) * dir[k];
            } else if (p < -half[k]) {
                qa += dir[k] * dir[k];
                qb += (from[k] + half[k]) * dir[k];
            }
        }
        const btScalar t = qa > btScalar(0) ? std::clamp(-qb / qa, a, b) : a;
        if (DistanceToBox2(from + dir * t, half) <= reach2) return true;
    }
    return DistanceToBox2(from + dir * cuts[n - 1], half) <= reach2;
}

bool FirstNearBox(const btVector3& from, const btVector3& dir, const btVector3& half, btScalar radius, btScalar maxT,
                  btScalar& t) {
    // The squared distance along the segment is convex: the first piece between face cuts that
    // comes within reach holds the point, found from the piece's own start for precision.
    btScalar cuts[8];
    const int n = FaceCuts(from, dir, half, maxT, cuts);
    const btScalar reach2 = radius * radius;
    for (int i = 0; i + 1 < n; ++i) {
        const btScalar a = cuts[i];
        const btScalar b = cuts[i + 1];
        const btScalar mid = (a + b) * btScalar(0.5);
        const btVector3 start = from + dir * a;
        // Over the piece, f(a + u) = qa u^2 + 2 qb u + qc from the axes it lies outside of.
        btScalar qa = 0;
        btScalar qb = 0;
        btScalar qc = 0;
        for (int k = 0; k < 3; ++k) {
            const btScalar p = from[k] + dir[k] * mid;
            const btScalar side = p > half[k] ? half[k] : (p < -half[k] ? -half[k] : p);
            if (side == p) continue;
            const btScalar off = start[k] - side;
            qa += dir[k] * dir[k];
            qb += off * dir[k];
            qc += off * off;
        }
        const btScalar c = qc - reach2;
        if (c <= btScalar(0)) {  // within reach where the piece starts (rounding at a cut)
            t = a;
            return true;
        }
        if (!(qb < btScalar(0)) || !(qa > btScalar(0))) continue;  // not closing in over this piece
        const btScalar disc = qb * qb - qa * c;
        if (disc < btScalar(0)) continue;
        const btScalar u = c / (-qb + std::sqrt(disc));  // the nearer root, without cancellation
        if (a + u <= b) {
            t = a + u;
            return true;
        }
    }
    return false;
}

CastOutcome FirstTouch(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                       const btVector3& unitDirection, btScalar radius, btScalar maxT, btScalar& t) {
    if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE || !(radius > btScalar(0))) {
        ShapeCastHit h;
        const CastOutcome outcome = CastAgainstShape(shape, pose, from, unitDirection, radius, maxT, h);
        t = h.t;
        return outcome;
    }
    // As CastAgainstShape's box: edges rounded by the margin.
    const auto& box = static_cast<const btBoxShape&>(shape);
    const btScalar round = box.getMargin();
    const btVector3 half = box.getHalfExtentsWithMargin() - btVector3(round, round, round);
    const btVector3 local = pose.invXform(from);
    const btScalar reach = radius + round;
    if (DistanceToBox2(local, half) < reach * reach) return CastOutcome::StartsInside;
    return FirstNearBox(local, unitDirection * pose.getBasis(), half, reach, maxT, t) ? CastOutcome::Hit : CastOutcome::Miss;
}

CastOutcome MeetsShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                       const btVector3& unitDirection, btScalar radius, btScalar maxT) {
    if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE || !(radius > btScalar(0))) {
        ShapeCastHit h;
        return CastAgainstShape(shape, pose, from, unitDirection, radius, maxT, h);
    }
    // As CastAgainstShape's box: edges rounded by the margin.
    const auto& box = static_cast<const btBoxShape&>(shape);
    const btScalar round = box.getMargin();
    const btVector3 half = box.getHalfExtentsWithMargin() - btVector3(round, round, round);
    const btVector3 local = pose.invXform(from);
    const btScalar reach = radius + round;
    if (DistanceToBox2(local, half) < reach * reach) return CastOutcome::StartsInside;
    return SegmentNearBox(local, unitDirection * pose.getBasis(), half, reach, maxT) ? CastOutcome::Hit : CastOutcome::Miss;
}

}  // namespace engine::detail
