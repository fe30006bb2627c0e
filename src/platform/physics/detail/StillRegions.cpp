#include "platform/physics/detail/StillRegions.h"

#include <algorithm>

#include "platform/physics/detail/TrackedBroadphase.h"

namespace engine::detail {

namespace {

constexpr std::size_t kRegions = 8;  // a column per bike and a few to spare

bool Inside(btScalar lo, btScalar hi, btScalar regionLo, btScalar regionHi) { return lo >= regionLo && hi <= regionHi; }

}  // namespace

void StillRegions::Forget(const TrackedBroadphase& broadphase) {
    if (broadphase.objectsVersion == objectsSeen_ && broadphase.stillVersion == stillSeen_) return;
    if (broadphase.objectsVersion != objectsSeen_) mobileKnown_ = false;
    objectsSeen_ = broadphase.objectsVersion;
    stillSeen_ = broadphase.stillVersion;
    regions_.clear();
}

StillRegions::Region* StillRegions::Near(TrackedBroadphase& broadphase, btScalar loX, btScalar loZ, btScalar hiX,
                                         btScalar hiZ) {
    if (!(hiX - loX <= kMaxSpan) || !(hiZ - loZ <= kMaxSpan)) return nullptr;  // NaN too
    Forget(broadphase);
    ++clock_;
    for (Region& r : regions_) {
        if (Inside(loX, hiX, r.lo[0], r.hi[0]) && Inside(loZ, hiZ, r.lo[1], r.hi[1])) {
            r.used = clock_;
            return &r;
        }
    }
    if (regions_.size() >= kRegions) {
        auto oldest = std::min_element(regions_.begin(), regions_.end(),
                                       [](const Region& a, const Region& b) { return a.used < b.used; });
        regions_.erase(oldest);
    }
    Region& r = regions_.emplace_back();
    r.lo[0] = loX - kReach;
    r.lo[1] = loZ - kReach;
    r.hi[0] = hiX + kReach;
    r.hi[1] = hiZ + kReach;
    r.used = clock_;
    // Every proxy's box lies within its tree leaf, so the leaves meeting the grown column hold
    // every box that does.
    struct Collect : btBroadphaseAabbCallback {
        explicit Collect(Region& region) : r(region) {}
        bool process(const btBroadphaseProxy* proxy) override {
            if (TrackedBroadphase::IsMobile(proxy) || !proxy->m_clientObject) return true;
            if (proxy->m_aabbMin.x() > r.hi[0] + kSlack || proxy->m_aabbMax.x() < r.lo[0] - kSlack ||
                proxy->m_aabbMin.z() > r.hi[1] + kSlack || proxy->m_aabbMax.z() < r.lo[1] - kSlack) {
                return true;
            }
            r.still.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
        Region& r;
    } collect(r);
    const btVector3 lo(r.lo[0] - kSlack, -BT_LARGE_FLOAT, r.lo[1] - kSlack);
    const btVector3 hi(r.hi[0] + kSlack, BT_LARGE_FLOAT, r.hi[1] + kSlack);
    broadphase.aabbTest(lo, hi, collect);
    return &r;
}

const MeshColumn* StillRegions::Region::LeavesOf(const btCollisionObject& object) {
    for (const Mesh& m : meshes) {
        if (m.object == &object) return m.served ? &m.column : nullptr;
    }
    Mesh& m = meshes.emplace_back(Mesh{&object, ServesMesh(object), {}});
    if (!m.served) return nullptr;
    // Where a cast passes through the mesh's box it lies in the column; the tree's leaf boxes
    // lie within that box, give or take their rounding.
    const btBroadphaseProxy& proxy = *object.getBroadphaseHandle();
    const btVector3 boxLo(lo[0] - kSlack, proxy.m_aabbMin.y() - 2 * kSlack, lo[1] - kSlack);
    const btVector3 boxHi(hi[0] + kSlack, proxy.m_aabbMax.y() + 2 * kSlack, hi[1] + kSlack);
    CollectMeshLeaves(object, boxLo, boxHi, m.column);
    return &m.column;
}

const std::vector<btCollisionObject*>& StillRegions::Mobile(TrackedBroadphase& broadphase,
                                                            const btCollisionWorld& world) {
    Forget(broadphase);
    if (mobileKnown_) return mobile_;
    mobile_.clear();
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle();
        if (proxy && TrackedBroadphase::IsMobile(proxy)) mobile_.push_back(objects[i]);
    }
    mobileKnown_ = true;
    return mobile_;
}

}  // namespace engine::detail
