#include "platform/physics/detail/StillRegions.h"

#include <algorithm>
#include <cmath>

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
    extents_.clear();
}

void StillRegions::Drop(std::size_t i) {
    regions_.erase(regions_.begin() + static_cast<std::ptrdiff_t>(i));
    extents_.erase(extents_.begin() + static_cast<std::ptrdiff_t>(i));
}

StillRegions::Region* StillRegions::Near(TrackedBroadphase& broadphase, btScalar loX, btScalar loZ, btScalar hiX,
                                         btScalar hiZ, btScalar maxSpan) {
    if (!(hiX - loX <= maxSpan) || !(hiZ - loZ <= maxSpan)) return nullptr;  // NaN too
    Forget(broadphase);
    ++clock_;
    // Read from the extents alone: the regions themselves lie far apart, a line or more each.
    auto holds = [&](std::size_t i) {
        const Extent& e = extents_[i];
        return Inside(loX, hiX, e.lo[0], e.hi[0]) && Inside(loZ, hiZ, e.lo[1], e.hi[1]);
    };
    auto use = [&](Region& r) {
        r.used = clock_;
        r.lastX = (loX + hiX) / 2;
        r.lastZ = (loZ + hiZ) / 2;
        return &r;
    };
    // A bike's rays come one after another: the region the last one was in first.
    if (last_ < regions_.size() && holds(last_)) return use(regions_[last_]);
    for (std::size_t i = 0; i < regions_.size(); ++i) {
        if (holds(i)) {
            last_ = i;
            return use(regions_[i]);
        }
    }
    // A path just off the column it was last in (a bike's rays a step on) moves on: the next
    // column is laid ahead of it, so it lasts a longer way, and takes the place of the one left.
    const btScalar midX = (loX + hiX) / 2;
    const btScalar midZ = (loZ + hiZ) / 2;
    auto left = regions_.end();
    for (auto it = regions_.begin(); it != regions_.end(); ++it) {
        const btScalar dx = midX - it->lastX;
        const btScalar dz = midZ - it->lastZ;
        if (dx * dx + dz * dz <= kStride * kStride && (left == regions_.end() || it->used > left->used)) left = it;
    }
    btScalar aheadX = 0;
    btScalar aheadZ = 0;
    if (left != regions_.end()) {
        const btScalar dx = midX - (left->lo[0] + left->hi[0]) / 2;
        const btScalar dz = midZ - (left->lo[1] + left->hi[1]) / 2;
        const btScalar d = std::sqrt(dx * dx + dz * dz);
        if (d > btScalar(1e-3)) {
            aheadX = dx / d * kAhead;
            aheadZ = dz / d * kAhead;
        }
        Drop(static_cast<std::size_t>(left - regions_.begin()));
    } else if (regions_.size() >= kRegions) {
        const auto oldest = std::min_element(regions_.begin(), regions_.end(),
                                             [](const Region& a, const Region& b) { return a.used < b.used; });
        Drop(static_cast<std::size_t>(oldest - regions_.begin()));
    }
    last_ = regions_.size();
    Region& r = regions_.emplace_back();
    r.lo[0] = loX - kReach + aheadX;
    r.lo[1] = loZ - kReach + aheadZ;
    r.hi[0] = hiX + kReach + aheadX;
    r.hi[1] = hiZ + kReach + aheadZ;
    r.used = clock_;
    r.lastX = midX;
    r.lastZ = midZ;
    extents_.push_back({{r.lo[0], r.lo[1]}, {r.hi[0], r.hi[1]}});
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
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            const auto* tracked = static_cast<const btDbvtProxy*>(proxy);
            if (tracked->stage != btDbvtBroadphase::STAGECOUNT) {
                r.settling.push_back(object);
                return true;
            }
            const btDbvtVolume& box = tracked->leaf->volume;
            StillBox& kept = r.still.emplace_back();
            for (int k = 0; k < 3; ++k) {
                kept.lo[k] = box.Mins()[k];
                kept.hi[k] = box.Maxs()[k];
            }
            kept.object = object;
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

const std::vector<const btDbvtProxy*>& StillRegions::Mobile(const btCollisionWorld& world) {
    if (mobileKnown_) return mobile_;
    mobile_.clear();
    mobileLayers_ = 0;
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle();
        if (!proxy || !TrackedBroadphase::IsMobile(proxy)) continue;
        mobile_.push_back(static_cast<const btDbvtProxy*>(proxy));
        // An object's layers are set before it enters the world, and changed only by taking it
        // out and putting it back, which makes the list be found again.
        mobileLayers_ |= LinkOf(objects[i])->layers;
    }
    mobileKnown_ = true;
    return mobile_;
}

std::uint32_t StillRegions::MobileLayers(TrackedBroadphase& broadphase, const btCollisionWorld& world) {
    Forget(broadphase);
    Mobile(world);
    return mobileLayers_;
}

const std::vector<btCollisionObject*>& StillRegions::MobileAtRest(TrackedBroadphase& broadphase,
                                                                  const btCollisionWorld& world) {
    Forget(broadphase);
    if (atRestPass_ == broadphase.pairPasses && atRestObjects_ == broadphase.objectsVersion) return atRest_;
    atRest_.clear();
    // Read through the proxies alone: each pass looks at every mobile object.
    for (const btDbvtProxy* proxy : Mobile(world)) {
        if (proxy->stage == btDbvtBroadphase::STAGECOUNT) atRest_.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    atRestPass_ = broadphase.pairPasses;
    atRestObjects_ = broadphase.objectsVersion;
    return atRest_;
}

}  // namespace engine::detail
