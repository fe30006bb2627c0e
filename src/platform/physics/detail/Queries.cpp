#include "platform/physics/detail/Queries.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/core/SmallStableSort.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/BodyState.h"
#include "platform/physics/detail/ColliderState.h"
#include "platform/physics/detail/Link.h"
#include "platform/physics/detail/MeshRays.h"
#include "platform/physics/detail/ShapeCasts.h"
#include "platform/physics/detail/ShapeOverlaps.h"
#include "platform/physics/detail/TriangleCasts.h"
#include "platform/physics/detail/WorldState.h"

namespace engine::detail {

namespace {

// A hit on a compound body names its child by index; any other object is one collider.
Collider* ColliderAtHit(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info) {
    const Link* link = LinkOf(object);
    if (!link) return nullptr;
    if (link->kind != LinkKind::Body) return link->collider;
    const auto& children = link->body->state().children;
    const int index = info ? info->m_triangleIndex : -1;
    return index >= 0 && index < static_cast<int>(children.size()) ? children[static_cast<std::size_t>(index)] : nullptr;
}

glm::vec3 WorldNormal(const btCollisionObject* object, const btVector3& normal, bool inWorld) {
    const btVector3 n = inWorld ? normal : object->getWorldTransform().getBasis() * normal;
    return glm::normalize(ToGlm(n));
}

struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(const QueryFilter& f, glm::vec3 o, glm::vec3 d, float l) : filter(f), origin(o), direction(d), length(l) {
        // The GJK ray test is exact on boxes of any size; the default one is off by a
        // centimetre on a 400 m ground box, which makes wheel suspensions jitter.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = ColliderAtHit(r.m_collisionObject, r.m_localShapeInfo);
        if (!c || !filter.Accepts(*c) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit.collider = c;
        hit.distance = r.m_hitFraction * length;
        hit.point = origin + direction * hit.distance;
        hit.normal = WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        return r.m_hitFraction;
    }
    // A hit found by an exact cast, `t` metres along the ray.
    void Offer(const btCollisionObject* object, Collider* c, const ShapeCastHit& h) {
        const float fraction = h.t / length;
        if (fraction >= m_closestHitFraction) return;
        m_closestHitFraction = fraction;
        m_collisionObject = object;
        hit.collider = c;
        hit.distance = h.t;
        hit.point = origin + direction * h.t;
        hit.normal = glm::normalize(ToGlm(h.normal));
    }
    const QueryFilter& filter;
    glm::vec3 origin;
    glm::vec3 direction;
    float length;
    QueryHit hit;
};

// A cast starting in contact reports a hit at this fraction or less.
constexpr float kStartFraction = 1e-6f;

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const QueryFilter& f, const SweepOptions& o, glm::vec3 d, float l)
        : filter(f), options(o), direction(d), length(l) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = ColliderAtHit(r.m_hitCollisionObject, r.m_localShapeInfo);
        if (!c || !filter.Accepts(*c) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        if (options.skipStartOverlaps && r.m_hitFraction <= kStartFraction) return m_closestHitFraction;
        const glm::vec3 normal = WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        if (options.approachingOnly && glm::dot(normal, direction) > -1e-4f) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit.collider = c;
        hit.distance = r.m_hitFraction * length;
        hit.point = ToGlm(r.m_hitPointLocal);  // world space for convex sweeps
        hit.normal = normal;
        found = true;
        return r.m_hitFraction;
    }
    // A hit of a sphere of `radius` from `origin` found by an exact cast, `t` metres along.
    void Offer(Collider* c, const ShapeCastHit& h, glm::vec3 origin, float radius) {
        const float fraction = h.t / length;
        if (fraction >= m_closestHitFraction) return;
        if (options.skipStartOverlaps && fraction <= kStartFraction) return;
        const glm::vec3 normal = glm::normalize(ToGlm(h.normal));
        if (options.approachingOnly && glm::dot(normal, direction) > -1e-4f) return;
        m_closestHitFraction = fraction;
        hit.collider = c;
        hit.distance = h.t;
        hit.point = origin + direction * h.t - normal * radius;
        hit.normal = normal;
        found = true;
    }
    const QueryFilter& filter;
    const SweepOptions& options;
    glm::vec3 direction;
    float length;
    QueryHit hit;
    bool found = false;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const QueryFilter& f, const btCollisionObject& p,
                    const std::function<bool(Collider&, glm::vec3, float)>& h)
        : filter(f), probe(p), onHit(h) {
        m_closestDistanceThreshold = 0.0f;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !stopped && filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (stopped || cp.getDistance() > 0.0f) return 0.0f;
        const bool probeFirst = w0->getCollisionObject() == &probe;
        const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
        Collider* c = ColliderOfShape(other->getCollisionShape(), other->getCollisionObject());
        if (!c || !filter.Accepts(*c)) return 0.0f;
        // The normal points from body B to body A.
        const glm::vec3 n = ToGlm(cp.m_normalWorldOnB) * (probeFirst ? 1.0f : -1.0f);
        if (!onHit(*c, n, -cp.getDistance())) stopped = true;
        return 0.0f;
    }
    const QueryFilter& filter;
    const btCollisionObject& probe;
    const std::function<bool(Collider&, glm::vec3, float)>& onHit;
    bool stopped = false;
};

bool HasExactCast(const btCollisionShape& shape) {
    const int type = shape.getShapeType();
    return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}

// A body whose compound children all have exact casts; others go to Bullet whole.
bool IsExactCompound(const btCollisionObject& object) {
    const btCollisionShape* shape = object.getCollisionShape();
    const Link* link = LinkOf(&object);
    if (!shape || !shape->isCompound() || !link || link->kind != LinkKind::Body) return false;
    const auto& compound = static_cast<const btCompoundShape&>(*shape);
    if (static_cast<std::size_t>(compound.getNumChildShapes()) != link->body->state().children.size()) return false;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        if (!HasExactCast(*compound.getChildShape(i))) return false;
    }
    return true;
}

// Calls `test(shape, pose, collider)` for each accepted collider of an object with exact casts
// and returns true; returns false (testing nothing) when the object needs Bullet's own test.
template <class Test>
bool ForEachExactCollider(const btCollisionObject& object, const QueryFilter& filter, Test&& test) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape || shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE) return true;  // a body without colliders
    if (IsExactCompound(object)) {
        const auto& compound = static_cast<const btCompoundShape&>(*shape);
        const auto& children = LinkOf(&object)->body->state().children;
        const btTransform& pose = object.getWorldTransform();
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            Collider* c = children[static_cast<std::size_t>(i)];
            if (c && filter.Accepts(*c)) test(*compound.getChildShape(i), pose * compound.getChildTransform(i), c);
        }
        return true;
    }
    if (!HasExactCast(*shape)) return false;
    Collider* c = ColliderAtHit(&object, nullptr);
    if (c && filter.Accepts(*c)) test(*shape, object.getWorldTransform(), c);
    return true;
}

// Visits the objects whose broadphase boxes, grown by `grow`, the ray meets within the reach,
// the nearer boxes first so that a close hit cuts the rest of the walk short. `visit` returns
// the reach left (0 stops).
template <class Visit>
void WalkAlongRay(WorldState& world, const CastRay& ray, btScalar grow, Visit&& visit) {
    struct Entry {
        const btDbvtNode* node;
        btScalar t;
    };
    thread_local std::vector<Entry> stack;
    stack.clear();
    btScalar reach = ray.length;
    auto push = [&](const btDbvtNode* node) {
        btScalar t = 0;
        if (node && RayMeetsAabb(ray, node->volume.Mins(), node->volume.Maxs(), grow, reach, t)) {
            stack.push_back({node, t});
        }
    };
    push(world.broadphase.m_sets[1].m_root);
    push(world.broadphase.m_sets[0].m_root);
    if (stack.size() == 2 && stack[1].t > stack[0].t) std::swap(stack[0], stack[1]);
    // The nearer child of a node is walked straight on rather than pushed and popped again: the
    // same order, with the reach it was tested against still current.
    const btDbvtNode* next = nullptr;
    while ((next || !stack.empty()) && reach > btScalar(0)) {
        const btDbvtNode* node = next;
        next = nullptr;
        if (!node) {
            const Entry e = stack.back();
            stack.pop_back();
            if (e.t > reach) continue;
            node = e.node;
        }
        if (node->isleaf()) {
            const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
            reach = visit(*static_cast<btCollisionObject*>(proxy->m_clientObject), reach);
            continue;
        }
        btScalar t0 = 0;
        btScalar t1 = 0;
        const btDbvtNode* c0 = node->childs[0];
        const btDbvtNode* c1 = node->childs[1];
        const bool hit0 = c0 && RayMeetsAabb(ray, c0->volume.Mins(), c0->volume.Maxs(), grow, reach, t0);
        const bool hit1 = c1 && RayMeetsAabb(ray, c1->volume.Mins(), c1->volume.Maxs(), grow, reach, t1);
        if (hit0 && hit1) {
            // The second child goes first unless the first is strictly nearer.
            const bool firstNearer = t0 < t1;
            stack.push_back(firstNearer ? Entry{c1, t1} : Entry{c0, t0});
            next = firstNearer ? c0 : c1;
        } else if (hit0) {
            next = c0;
        } else if (hit1) {
            next = c1;
        }
    }
}

bool IsTriangleMesh(const btCollisionShape& shape) {
    const int type = shape.getShapeType();
    return type == TRIANGLE_MESH_SHAPE_PROXYTYPE || type == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

// Objects whose nearest hit by a ray does not hang on how far a nearer hit has cut the ray
// short: exact casts, and Bullet's triangle meshes (their tree is walked over the whole ray and
// each triangle's hit found alone).
bool HitStandsAlone(const btCollisionObject& object) {
    const btCollisionShape* shape = object.getCollisionShape();
    return !shape || shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE || HasExactCast(*shape) || IsTriangleMesh(*shape) ||
           IsExactCompound(object);
}

struct RayCandidate {
    btCollisionObject* object;
    btScalar enter;  // where the cast enters its tree leaf, as the walk finds it
};

// A column's casts meet a handful of objects; a cast meeting more is left to the walk.
struct RayCandidates {
    static constexpr int kMost = 32;
    RayCandidate items[kMost];
    int count = 0;
    bool Add(btCollisionObject* object, btScalar enter) {
        if (count == kMost) return false;
        items[count++] = {object, enter};
        return true;
    }
};

// The nearest of the hits of candidates tested each alone, and how near the next one came.
struct NearestAlone {
    btScalar best = 1;  // fractions of the cast
    btScalar second = 1;
    bool tie = false;
    const RayCandidate* winner = nullptr;
    // True when a hit at `fraction` is the nearest so far (its finder then records it).
    bool Consider(btScalar fraction) {
        if (!(fraction < best)) {
            if (fraction == best && best < 1) tie = true;
            second = std::min(second, fraction);
            return false;
        }
        second = best;
        best = fraction;
        tie = false;
        return true;
    }
};

// The nearest hit of a cast along `ray` (a sphere of radius `grow`, or a ray) in a column of the
// world, from the still objects kept in the region and the mobile objects, each tested alone by
// `testOne(candidate, nearest)` (false when it needs the walk's order). WalkAlongRay meets the
// same nearest hit unless two lie so close that the order it visits objects in, or the reach
// left when it comes to one, picks between them: false for those casts, true when the walk's
// answer is `nearest.winner`'s (or no hit). `standsAlone(object)` tells the kinds of object
// whose nearest hit does not hang on how far a nearer one has cut the cast short.
template <class StandsAlone, class TestOne>
bool NearestInColumn(WorldState& world, const StillRegions::Region& region, const CastRay& ray, btScalar grow,
                     const QueryFilter& filter, NearestAlone& nearest, StandsAlone&& standsAlone, TestOne&& testOne) {
    // Rounding puts a hit at most this far before the leaf holding its shape.
    const btScalar scale = std::max({std::abs(ray.from.x()), std::abs(ray.from.y()), std::abs(ray.from.z())});
    const btScalar slack = btScalar(0.1) + btScalar(1e-5) * (scale + ray.length);
    const btScalar length = ray.length;

    // Tests the candidates nearest first until the rest lie beyond the slack past the nearest
    // hit; false when one needs the walk's order after all.
    auto test = [&](RayCandidates& candidates) {
        RayCandidate* const first = candidates.items;
        RayCandidate* const last = first + candidates.count;
        // A handful at most: an insertion sort, a fraction of std::sort's code to bring back.
        SmallStableSort(first, last, [](const RayCandidate& a, const RayCandidate& b) { return a.enter < b.enter; });
        const RayCandidate* k = first;
        for (; k != last; ++k) {
            if (k->enter > nearest.best * length + slack) break;  // nothing further can come nearer
            if (!standsAlone(*k->object) || !testOne(*k, nearest)) return false;
        }
        // What was not tested lies beyond the slack, but must still be a kind tested alone.
        for (; k != last; ++k) {
            if (!standsAlone(*k->object)) return false;
        }
        return true;
    };
    // Only what the filter takes is a candidate: what it leaves out (a bike's own parts under
    // its rays) is neither sorted nor counted against the most a column holds.
    auto add = [&filter](RayCandidates& candidates, btCollisionObject* object, btScalar enter) {
        return !filter.AcceptsObject(object) || candidates.Add(object, enter);
    };

    // The still objects first: the nearest of them bounds how far the mobile ones are looked for.
    RayCandidates still;
    for (const StillRegions::StillBox& box : region.still) {
        btScalar enter = 0;
        if (RayMeetsAabb(ray, box.lo, box.hi, grow, ray.length, enter) && !add(still, box.object, enter)) return false;
    }
    for (btCollisionObject* object : region.settling) {
        const btDbvtNode* leaf = static_cast<const btDbvtProxy*>(object->getBroadphaseHandle())->leaf;
        btScalar enter = 0;
        if (RayMeetsAabb(ray, leaf->volume.Mins(), leaf->volume.Maxs(), grow, ray.length, enter) &&
            !add(still, object, enter)) {
            return false;
        }
    }
    if (!test(still)) return false;

    // Mobile objects: those moving sit in the broadphase's tree of moving objects (with still ones
    // moved of late, kept near the column already), those at rest in the other tree. Boxes beyond
    // the slack past the nearest hit so far hold nothing nearer. None is looked for when none
    // is on a layer the cast takes (a bike's rays among its own parts and its rider's).
    if ((world.stillRegions.MobileLayers(world.broadphase, world.world) & filter.layerMask) != 0) {
        const btScalar reach = std::min(ray.length, nearest.best * length + slack);
        RayCandidates mobile;
        constexpr int kDeepest = 64;
        const btDbvtNode* nodes[kDeepest];
        int depth = 0;
        if (world.broadphase.m_sets[0].m_root) nodes[depth++] = world.broadphase.m_sets[0].m_root;
        while (depth > 0) {
            const btDbvtNode* node = nodes[--depth];
            btScalar enter = 0;
            if (!RayMeetsAabb(ray, node->volume.Mins(), node->volume.Maxs(), grow, reach, enter)) continue;
            if (node->isinternal()) {
                if (depth + 2 > kDeepest) return false;
                nodes[depth++] = node->childs[0];
                nodes[depth++] = node->childs[1];
                continue;
            }
            const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
            if (TrackedBroadphase::IsMobile(proxy) &&
                !add(mobile, static_cast<btCollisionObject*>(proxy->m_clientObject), enter)) {
                return false;
            }
        }
        for (btCollisionObject* object : world.stillRegions.MobileAtRest(world.broadphase, world.world)) {
            const auto* proxy = static_cast<const btDbvtProxy*>(object->getBroadphaseHandle());
            btScalar enter = 0;
            if (proxy->stage == btDbvtBroadphase::STAGECOUNT &&
                RayMeetsAabb(ray, proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs(), grow, reach, enter) &&
                !add(mobile, object, enter)) {
                return false;
            }
        }
        if (!test(mobile)) return false;
    }

    const RayCandidate* winner = nearest.winner;
    if (!winner) return true;
    // The walk comes to the winner with the reach the next hit (at most) left; a leaf it enters
    // farther on is never visited.
    return !nearest.tie && winner->enter <= nearest.second * length && winner->enter <= nearest.best * length + slack / 2;
}

// The column holding a cast's path, grown by `grow`, or null.
StillRegions::Region* ColumnOf(WorldState& world, const CastRay& ray, btScalar grow, btScalar maxSpan) {
    const btVector3 to = ray.from + ray.direction * ray.length;
    return world.stillRegions.Near(world.broadphase, std::min(ray.from.x(), to.x()) - grow,
                                   std::min(ray.from.z(), to.z()) - grow, std::max(ray.from.x(), to.x()) + grow,
                                   std::max(ray.from.z(), to.z()) + grow, maxSpan);
}

// The closest hit of a ray along a column of the world (see NearestInColumn): true with the
// walk's own answer in `cb`, false when the ray is left to the walk.
bool NearbyRayClosest(WorldState& world, const CastRay& ray, const btTransform& fromPose, const btTransform& toPose,
                      const QueryFilter& filter, RayCallback& cb) {
    StillRegions::Region* region = ColumnOf(world, ray, 0, StillRegions::kMaxSpan);
    if (!region) return false;

    const btScalar length = cb.length;
    Collider* winnerCollider = nullptr;
    ShapeCastHit winnerCast;
    winnerCast.normal.setValue(0, 0, 0);
    bool winnerExact = false;
    // The winner's hit as Bullet's test of it reported.
    btScalar winnerFraction = 1;
    const btCollisionObject* winnerObject = nullptr;
    QueryHit winnerHit;
    auto testOne = [&](const RayCandidate& k, NearestAlone& nearest) {
        btCollisionObject& object = *k.object;
        auto cast = [&](const btCollisionShape& shape, const btTransform& pose, Collider* c) {
            ShapeCastHit h;
            if (CastAgainstShape(shape, pose, ray.from, ray.direction, 0, ray.length, h) == CastOutcome::Hit &&
                nearest.Consider(h.t / length)) {
                nearest.winner = &k;
                winnerCollider = c;
                winnerCast = h;
                winnerExact = true;
            }
        };
        if (ForEachExactCollider(object, filter, cast)) return true;
        RayCallback own(filter, cb.origin, cb.direction, cb.length);
        const MeshColumn* leaves = LinkOf(&object)->mobile ? nullptr : region->LeavesOf(object);
        if (leaves) {
            // A still mesh: only the leaves of its tree near the column.
            RayTestMeshLeaves(fromPose, toPose, object, *leaves, own);
        } else {
            btCollisionWorld::rayTestSingle(fromPose, toPose, &object, object.getCollisionShape(),
                                            object.getWorldTransform(), own);
        }
        if (own.hasHit() && nearest.Consider(own.m_closestHitFraction)) {
            nearest.winner = &k;
            winnerExact = false;
            winnerFraction = own.m_closestHitFraction;
            winnerObject = own.m_collisionObject;
            winnerHit = own.hit;
        }
        return true;
    };
    NearestAlone nearest;
    if (!NearestInColumn(world, *region, ray, 0, filter, nearest, HitStandsAlone, testOne)) return false;
    if (nearest.winner) {
        if (winnerExact) {
            cb.Offer(nearest.winner->object, winnerCollider, winnerCast);
        } else {
            cb.m_closestHitFraction = winnerFraction;
            cb.m_collisionObject = winnerObject;
            cb.hit = winnerHit;
        }
    }
    ++world.stillRegions.raysAnswered;
    return true;
}

// RayClosest by the walk of the broadphase. Out of line: most rays are settled by a column,
// and the walk's code kept apart leaves theirs fewer lines to fetch.
[[gnu::noinline]] void WalkRayClosest(WorldState& world, const CastRay& ray, const btTransform& fromPose,
                                      const btTransform& toPose, const QueryFilter& filter, RayCallback& cb) {
    const float length = cb.length;
    WalkAlongRay(world, ray, 0, [&](btCollisionObject& object, btScalar reach) {
        if (!filter.AcceptsObject(&object)) return reach;
        auto cast = [&](const btCollisionShape& shape, const btTransform& pose, Collider* c) {
            ShapeCastHit h;
            const btScalar maxT = cb.m_closestHitFraction * length;
            if (CastAgainstShape(shape, pose, ray.from, ray.direction, 0, maxT, h) == CastOutcome::Hit) {
                cb.Offer(&object, c, h);
            }
        };
        if (!ForEachExactCollider(object, filter, cast)) {
            // Meshes and the rest: Bullet's own test of this one object.
            btCollisionWorld::rayTestSingle(fromPose, toPose, &object, object.getCollisionShape(),
                                            object.getWorldTransform(), cb);
        }
        return cb.m_closestHitFraction * length;
    });
}

// Objects an exact sphere sweep settles alone: exact casts, and triangle meshes with a tree
// (their nearest triangle is found over the whole reach).
bool SweepStandsAlone(const btCollisionObject& object) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape || shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE || HasExactCast(*shape) || IsExactCompound(object)) {
        return true;
    }
    if (shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return false;
    // Bullet's accessors are not const; nothing here changes the mesh.
    auto& mesh = const_cast<btBvhTriangleMeshShape&>(static_cast<const btBvhTriangleMeshShape&>(*shape));
    return mesh.getOptimizedBvh() && mesh.getMeshInterface();
}

// ExactSphereSweepClosest's answer along a column of the world (see NearestInColumn): true with
// it in `cb`, false when the sweep is left to the walk.
bool NearbySphereSweepClosest(WorldState& world, const CastRay& ray, glm::vec3 origin, btScalar radius,
                              const QueryFilter& filter, SweepCallback& cb) {
    StillRegions::Region* region = ColumnOf(world, ray, radius, StillRegions::kMaxSweepSpan);
    if (!region) return false;

    const btScalar length = cb.length;
    Collider* winnerCollider = nullptr;
    ShapeCastHit winnerCast;
    winnerCast.normal.setValue(0, 0, 0);
    // A hit the sweep takes (SweepCallback::Offer's terms).
    auto offer = [&](const RayCandidate& k, NearestAlone& nearest, Collider* c, const ShapeCastHit& h) {
        const float fraction = h.t / length;
        if (cb.options.skipStartOverlaps && fraction <= kStartFraction) return;
        if (cb.options.approachingOnly && glm::dot(glm::normalize(ToGlm(h.normal)), cb.direction) > -1e-4f) return;
        if (!nearest.Consider(fraction)) return;
        nearest.winner = &k;
        winnerCollider = c;
        winnerCast = h;
    };
    auto testOne = [&](const RayCandidate& k, NearestAlone& nearest) {
        btCollisionObject& object = *k.object;
        auto cast = [&](const btCollisionShape& shape, const btTransform& pose, Collider* c) {
            ShapeCastHit h;
            if (CastAgainstShape(shape, pose, ray.from, ray.direction, radius, ray.length, h) == CastOutcome::Hit) {
                offer(k, nearest, c, h);
            }
        };
        if (ForEachExactCollider(object, filter, cast)) return true;
        Collider* c = ColliderAtHit(&object, nullptr);
        if (!c || !filter.Accepts(*c)) return true;
        ShapeCastHit h;
        auto& mesh = static_cast<btBvhTriangleMeshShape&>(*object.getCollisionShape());
        // A still mesh with few leaves of its tree near the column: only those; with many, its
        // tree finds the few along the sweep sooner.
        constexpr std::size_t kMostSweptLeaves = 48;
        const MeshColumn* leaves = LinkOf(&object)->mobile ? nullptr : region->LeavesOf(object);
        if (leaves && leaves->leaves.size() > kMostSweptLeaves) leaves = nullptr;
        const CastOutcome outcome =
            leaves ? CastSphereMeshLeaves(mesh, *leaves, object.getWorldTransform(), ray.from, ray.direction, radius,
                                          ray.length, h)
                   : CastSphereMesh(mesh, object.getWorldTransform(), ray.from, ray.direction, radius, ray.length, h);
        if (outcome == CastOutcome::Hit) offer(k, nearest, c, h);
        return outcome != CastOutcome::Unsupported;
    };
    NearestAlone nearest;
    if (!NearestInColumn(world, *region, ray, radius, filter, nearest, SweepStandsAlone, testOne)) return false;
    if (nearest.winner) cb.Offer(winnerCollider, winnerCast, origin, radius);
    ++world.stillRegions.sweepsAnswered;
    return true;
}

// ExactSphereSweepClosest by the walk of the broadphase.
void WalkSphereSweep(WorldState& world, const CastRay& ray, glm::vec3 origin, btScalar radius, const QueryFilter& filter,
                     SweepCallback& cb) {
    const glm::vec3 unitDirection = cb.direction;
    const float length = cb.length;
    WalkAlongRay(world, ray, radius, [&](btCollisionObject& object, btScalar reach) {
        if (!filter.AcceptsObject(&object)) return reach;
        // What the sphere starts in is looked through, as in SweepClosest.
        auto cast = [&](const btCollisionShape& shape, const btTransform& pose, Collider* c) {
            ShapeCastHit h;
            const btScalar maxT = cb.m_closestHitFraction * length;
            if (CastAgainstShape(shape, pose, ray.from, ray.direction, radius, maxT, h) == CastOutcome::Hit) {
                cb.Offer(c, h, origin, radius);
            }
        };
        if (ForEachExactCollider(object, filter, cast)) return cb.m_closestHitFraction * length;
        btCollisionShape* shape = object.getCollisionShape();
        if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
            Collider* c = ColliderAtHit(&object, nullptr);
            if (!c || !filter.Accepts(*c)) return reach;
            ShapeCastHit h;
            const CastOutcome outcome = CastSphereMesh(static_cast<btBvhTriangleMeshShape&>(*shape), object.getWorldTransform(),
                                                       ray.from, ray.direction, radius, cb.m_closestHitFraction * length, h);
            if (outcome == CastOutcome::Hit) cb.Offer(c, h, origin, radius);
            if (outcome != CastOutcome::Unsupported) return cb.m_closestHitFraction * length;
        }
        // Compound meshes and the rest: Bullet's own sweep of this one object.
        const btSphereShape probe(radius);
        const btTransform fromPose(btQuaternion::getIdentity(), ToBt(origin));
        const btTransform toPose(btQuaternion::getIdentity(), ToBt(origin + unitDirection * length));
        btCollisionWorld::objectQuerySingle(&probe, fromPose, toPose, &object, shape, object.getWorldTransform(), cb, 0);
        return cb.m_closestHitFraction * length;
    });
}


// Bullet's convex sweep costs far more than an exact cast of the shape's bounding sphere, and
// meets nothing that sphere, grown by a slack above Bullet's tolerances, misses: only what it
// may meet is left to Bullet, which keeps the sweep's answers Bullet's own.
constexpr btScalar kSweepSlack = 0.05f;

// The poses Bullet's sweep goes between.
struct SweepPoses {
    SweepPoses(const Pose& start, glm::vec3 unitDirection, float length)
        : from(start.ToBt()), to(Pose{start.position + unitDirection * length, start.rotation}.ToBt()) {}
    btTransform from;
    btTransform to;
};

// `startsDeep`: a sphere cast that leaves out what it starts in, where a collider the sphere,
// shrunk by the slack, starts in cannot be hit either: Bullet's sweep finds it touching at the
// start (a hit left out) or moving away (none).
bool SweepMayMeet(const btCollisionObject& object, const QueryFilter& filter, const CastRay& ray, btScalar bound,
                  btScalar reach, bool startsDeep) {
    bool may = false;
    auto cast = [&](const btCollisionShape& shape, const btTransform& pose, Collider*) {
        if (may) return;
        const CastOutcome outcome = MeetsShape(shape, pose, ray.from, ray.direction, bound + kSweepSlack, reach);
        may = outcome == CastOutcome::Hit ||
              (outcome == CastOutcome::StartsInside &&
               !(startsDeep && MeetsShape(shape, pose, ray.from, ray.direction, bound - kSweepSlack, reach) ==
                                   CastOutcome::StartsInside));
    };
    return !ForEachExactCollider(object, filter, cast) || may;
}

}  // namespace

bool QueryFilter::AcceptsObject(const btCollisionObject* object) const {
    const Link* link = LinkOf(object);
    if (!link || object == ignoreObject) return false;
    if ((link->layers & layerMask) == 0) return false;
    if (link->kind == LinkKind::Trigger && !hitTriggers) return false;
    if (ignoreBody && link->body == ignoreBody) return false;
    if (!ignoreRoot) return true;
    // A body's colliders all sit at or under its object, so a body under the root is skipped
    // whole; one above it may still carry children under it, which Accepts leaves out.
    const Component* owner = link->kind == LinkKind::Body ? static_cast<const Component*>(link->body) : link->collider;
    return !(owner && owner->transform().IsChildOf(ignoreRoot));
}

bool QueryFilter::Accepts(const Collider& collider) const {
    const ColliderState& s = collider.state();
    if ((layerMask & (1u << s.layer)) == 0) return false;
    if (s.placement == Placement::Trigger && !hitTriggers) return false;
    if (ignoreBody && s.body == ignoreBody) return false;
    return !(ignoreRoot && collider.transform().IsChildOf(ignoreRoot));
}

float ClipCastLength(WorldState& world, glm::vec3 origin, float maxDistance, float radius) {
    if (maxDistance <= radius + 1.0f) return maxDistance;  // never longer than the reach below
    btVector3 lo;
    btVector3 hi;
    world.broadphase.getBroadphaseAabb(lo, hi);
    const glm::vec3 far = glm::max(glm::abs(origin - ToGlm(lo)), glm::abs(ToGlm(hi) - origin));
    const float reach = glm::length(far) + radius + 1.0f;
    return std::isfinite(maxDistance) ? std::min(maxDistance, reach) : reach;
}

bool RayClosest(WorldState& world, glm::vec3 origin, glm::vec3 unitDirection, float length, const QueryFilter& filter,
                QueryHit& out) {
    return RayClosestAlong(world, origin, unitDirection, length, filter, out, true);
}

bool RayClosestAlong(WorldState& world, glm::vec3 origin, glm::vec3 unitDirection, float length, const QueryFilter& filter,
                     QueryHit& out, bool useColumns) {
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unitDirection * length);
    // The same bits as from an identity rotation, without working them out.
    const btTransform fromPose(btMatrix3x3::getIdentity(), from);
    const btTransform toPose(btMatrix3x3::getIdentity(), to);
    RayCallback cb(filter, origin, unitDirection, length);
    const CastRay ray(from, ToBt(unitDirection), length);
    if (!useColumns || !NearbyRayClosest(world, ray, fromPose, toPose, filter, cb)) {
        WalkRayClosest(world, ray, fromPose, toPose, filter, cb);
    }
    if (!cb.hasHit()) return false;
    out = cb.hit;
    return true;
}

bool SweepClosest(WorldState& world, const btConvexShape& shape, const Pose& from, glm::vec3 unitDirection, float length,
                  const QueryFilter& filter, const SweepOptions& options, QueryHit& out) {
    return SweepClosestAlong(world, shape, from, unitDirection, length, filter, options, out, true);
}

bool SweepClosestAlong(WorldState& world, const btConvexShape& shape, const Pose& from, glm::vec3 unitDirection,
                       float length, const QueryFilter& filter, const SweepOptions& options, QueryHit& out,
                       bool settleDeepStarts) {
    if (!(length > 0.0f)) return false;
    SweepCallback cb(filter, options, unitDirection, length);
    const SweepPoses poses(from, unitDirection, length);
    const btTransform& fromPose = poses.from;
    const btTransform& toPose = poses.to;
    btVector3 centre(0, 0, 0);
    btScalar bound = 0;
    const bool sphere = shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE;
    if (sphere) {
        bound = static_cast<const btSphereShape&>(shape).getRadius();
    } else {
        shape.getBoundingSphere(centre, bound);  // the sphere around the shape's box
    }
    const bool startsDeep = settleDeepStarts && sphere && options.skipStartOverlaps && bound > kSweepSlack;
    const CastRay ray(fromPose * centre, ToBt(unitDirection), length);
    WalkAlongRay(world, ray, bound, [&](btCollisionObject& object, btScalar reach) {
        if (!filter.AcceptsObject(&object) || !SweepMayMeet(object, filter, ray, bound, reach, startsDeep)) return reach;
        btCollisionWorld::objectQuerySingle(&shape, fromPose, toPose, &object, object.getCollisionShape(),
                                            object.getWorldTransform(), cb, 0);
        return cb.m_closestHitFraction * length;
    });
    if (!cb.found) return false;
    out = cb.hit;
    return true;
}

bool ExactSphereSweepClosest(WorldState& world, float radius, glm::vec3 origin, glm::vec3 unitDirection, float length,
                             const QueryFilter& filter, QueryHit& out) {
    return ExactSphereSweepClosestAlong(world, radius, origin, unitDirection, length, filter, out, true);
}

bool ExactSphereSweepClosestAlong(WorldState& world, float radius, glm::vec3 origin, glm::vec3 unitDirection,
                                  float length, const QueryFilter& filter, QueryHit& out, bool useColumns) {
    if (!(length > 0.0f)) return false;
    const SweepOptions options;
    SweepCallback cb(filter, options, unitDirection, length);
    const CastRay ray(ToBt(origin), ToBt(unitDirection), length);
    if (!useColumns || !NearbySphereSweepClosest(world, ray, origin, radius, filter, cb)) {
        WalkSphereSweep(world, ray, origin, radius, filter, cb);
    }
    if (!cb.found) return false;
    out = cb.hit;
    return true;
}

void Overlaps(WorldState& world, btCollisionObject& probe, const QueryFilter& filter,
              const std::function<bool(Collider&, glm::vec3, float)>& onHit) {
    OverlapCallback cb(filter, probe, onHit);
    world.world.contactTest(&probe, cb);
}

void SphereOverlaps(WorldState& world, glm::vec3 centre, float radius, const QueryFilter& filter,
                    const std::function<bool(Collider&)>& onCollider) {
    btSphereShape shape(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(ToBt(centre, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
    const btVector3 at = ToBt(centre);
    bool stopped = false;
    const std::function<bool(Collider&, glm::vec3, float)> fallback = [&stopped, &onCollider](Collider& c, glm::vec3, float) {
        stopped = !onCollider(c);
        return !stopped;
    };
    // Over the objects whose broadphase boxes meet the sphere's box: boxes, spheres and capsules
    // are settled outright, anything else by Bullet's contact test against the probe.
    auto visit = [&](btCollisionObject& object) {
        if (stopped || !filter.AcceptsObject(&object)) return;
        const bool exact = ForEachExactCollider(object, filter, [&](const btCollisionShape& s, const btTransform& pose, Collider* c) {
            if (!stopped && SphereOverlapsShape(s, pose, at, radius) == OverlapOutcome::Overlap) stopped = !onCollider(*c);
        });
        if (exact) return;
        OverlapCallback cb(filter, probe, fallback);
        world.world.contactPairTest(&probe, &object, cb);
    };
    struct Walk : btBroadphaseAabbCallback {
        explicit Walk(decltype(visit)& v) : visitObject(v) {}
        bool process(const btBroadphaseProxy* proxy) override {
            visitObject(*static_cast<btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
        decltype(visit)& visitObject;
    } walk(visit);
    const btVector3 reach(radius, radius, radius);
    world.broadphase.aabbTest(at - reach, at + reach, walk);
}

void ObjectsMeeting(WorldState& world, glm::vec3 lo, glm::vec3 hi, const QueryFilter& filter,
                    std::vector<AreaObject>& out) {
    // The walk of Bullet's aabbTest, without its stack allocated per call or a callback per leaf.
    out.clear();
    const btDbvtVolume area = btDbvtVolume::FromMM(ToBt(lo), ToBt(hi));
    thread_local std::vector<const btDbvtNode*> stack;
    for (const btDbvt& tree : world.broadphase.m_sets) {
        stack.clear();
        if (tree.m_root) stack.push_back(tree.m_root);
        while (!stack.empty()) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            if (!Intersect(node->volume, area)) continue;
            if (node->isinternal()) {
                stack.push_back(node->childs[0]);
                stack.push_back(node->childs[1]);
                continue;
            }
            auto* object = static_cast<btCollisionObject*>(static_cast<const btBroadphaseProxy*>(node->data)->m_clientObject);
            if (filter.AcceptsObject(object)) out.push_back({node->volume.Mins(), node->volume.Maxs(), object, LinkOf(object)->layers});
        }
    }
}

bool AnyBoxMeets(std::span<const AreaObject> objects, glm::vec3 origin, glm::vec3 unitDirection, float length,
                 float grow, std::uint32_t layers) {
    const CastRay ray(ToBt(origin), ToBt(unitDirection), length);
    btScalar enter = 0;
    return std::any_of(objects.begin(), objects.end(), [&](const AreaObject& o) {
        return (o.layers & layers) != 0 && RayMeetsAabb(ray, o.lo, o.hi, grow, ray.length, enter);
    });
}

bool SphereSweepAmong(float radius, glm::vec3 origin, glm::vec3 unitDirection, float length,
                      const QueryFilter& filter, std::span<const AreaObject> objects, QueryHit& out, bool& decided) {
    decided = true;
    if (!(length > 0.0f)) return false;
    const btSphereShape probe(radius);
    const SweepPoses poses(Pose{origin, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)}, unitDirection, length);
    const btScalar bound = probe.getRadius();
    const SweepOptions options;
    const bool startsDeep = options.skipStartOverlaps && bound > kSweepSlack;
    const CastRay ray(poses.from * btVector3(0, 0, 0), ToBt(unitDirection), length);  // as SweepClosest's
    struct Candidate {
        btCollisionObject* object;
        btScalar enter;  // where the sweep meets its box
    };
    thread_local std::vector<Candidate> candidates;
    candidates.clear();
    for (const AreaObject& o : objects) {
        btScalar enter = 0;
        if ((o.layers & filter.layerMask) != 0 && RayMeetsAabb(ray, o.lo, o.hi, bound, ray.length, enter)) {
            candidates.push_back({o.object, enter});
        }
    }
    // Each object's nearest hit by Bullet's sweep stands alone, so the walk's answer is the
    // nearest of them, the first it visits among equals. Nearest box first, the objects that
    // cannot come nearer than a hit already found are left out: Bullet's hit lies in the box
    // grown by the radius (its hits stop short of a surface, never past it).
    SmallStableSort(candidates.begin(), candidates.end(),
                    [](const Candidate& a, const Candidate& b) { return a.enter < b.enter; });
    SweepCallback nearest(filter, options, unitDirection, length);
    for (const Candidate& c : candidates) {
        const btScalar reach = nearest.m_closestHitFraction * length;
        if (c.enter > reach + kSweepSlack) break;
        if (!SweepMayMeet(*c.object, filter, ray, bound, reach, startsDeep)) continue;
        SweepCallback own(filter, options, unitDirection, length);
        btCollisionWorld::objectQuerySingle(&probe, poses.from, poses.to, c.object, c.object->getCollisionShape(),
                                            c.object->getWorldTransform(), own, 0);
        if (!own.found) continue;
        if (nearest.found && own.m_closestHitFraction == nearest.m_closestHitFraction) {
            decided = false;  // which of the two the walk meets first picks
            return false;
        }
        if (own.m_closestHitFraction < nearest.m_closestHitFraction) {
            nearest.m_closestHitFraction = own.m_closestHitFraction;
            nearest.hit = own.hit;
            nearest.found = true;
        }
    }
    if (!nearest.found) return false;
    out = nearest.hit;
    return true;
}

bool BoundSphereSweepAmong(float radius, glm::vec3 origin, glm::vec3 unitDirection, float length,
                           const QueryFilter& filter, std::span<const AreaObject> objects, SweepBounds& out) {
    out = SweepBounds{};
    if (!(length > 0.0f)) return true;
    const CastRay ray(ToBt(origin), ToBt(unitDirection), length);
    // Bullet's sweep stops once within a millimetre of the surface: ten times that either side
    // holds its hit.
    constexpr btScalar kBoundSlack = 0.01f;
    const btScalar outer = radius + kBoundSlack;
    const btScalar inner = radius - kBoundSlack;  // none when not above 0
    // A hit nearer than this could be one Bullet finds at the start, which is left out.
    constexpr btScalar kClearOfStart = 1e-3f;
    btScalar nearest = length;
    btScalar farthest = length;
    auto bound = [&](const btCollisionShape& shape, const btTransform& pose, Collider*) {
        btScalar grown = 0;
        const CastOutcome reach = FirstTouch(shape, pose, ray.from, ray.direction, outer, length, grown);
        if (reach == CastOutcome::Miss) return;
        if (reach == CastOutcome::StartsInside) {
            // What the shrunk sphere starts in is never hit (see SweepMayMeet); otherwise a hit
            // may come at once.
            if (inner > 0 && MeetsShape(shape, pose, ray.from, ray.direction, inner, length) == CastOutcome::StartsInside) return;
            out.mayHit = true;
            nearest = 0;
            return;
        }
        out.mayHit = true;
        nearest = std::min(nearest, grown);
        btScalar shrunk = 0;
        if (inner > 0 && grown > kClearOfStart &&
            FirstTouch(shape, pose, ray.from, ray.direction, inner, length, shrunk) == CastOutcome::Hit &&
            shrunk + kBoundSlack < length) {
            out.mustHit = true;
            farthest = std::min(farthest, shrunk);
        }
    };
    // The objects SphereSweepAmong tries: those whose boxes the sweep, grown by the radius, meets.
    for (const AreaObject& o : objects) {
        btScalar enter = 0;
        if ((o.layers & filter.layerMask) == 0 || !RayMeetsAabb(ray, o.lo, o.hi, radius, ray.length, enter)) continue;
        if (!ForEachExactCollider(*o.object, filter, bound)) return false;
    }
    out.nearest = out.mayHit ? nearest : 0.0f;
    out.farthest = out.mustHit ? farthest : length;
    return true;
}

}  // namespace engine::detail
