#pragma once
// The still objects near a column of the world, found once and kept: a cast whose path stays in
// the column need not walk the broadphase's tree of still objects (thousands in a city) again.
// Kept while no object comes or goes and no still object moves.
#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/detail/MeshRays.h"

namespace engine::detail {

struct TrackedBroadphase;

class StillRegions {
public:
    // A still object's box in the broadphase's tree of objects at rest, as found with the region:
    // it changes only when the object is moved, which forgets the region. Kept beside the object
    // so a cast reads its candidates from one array, not through the object and its proxy.
    struct StillBox {
        btScalar lo[3];
        btScalar hi[3];
        btCollisionObject* object;
    };
    struct Region {
        btScalar lo[2] = {0, 0};  // x and z
        btScalar hi[2] = {0, 0};
        std::vector<StillBox> still;
        // Still objects still in the tree of moving objects (moved or made of late), whose tree
        // boxes change when the broadphase moves them over: read at each cast.
        std::vector<btCollisionObject*> settling;
        // The leaves of a still triangle mesh's tree that casts in the region may meet, found on
        // first asking; null for a shape MeshRays does not serve.
        const MeshColumn* LeavesOf(const btCollisionObject& mesh);

        struct Mesh {
            const btCollisionObject* object;
            bool served;
            MeshColumn column;
        };
        unsigned long long used = 0;
        btScalar lastX = 0;  // the middle of the last path found in it
        btScalar lastZ = 0;
        std::vector<Mesh> meshes;
    };

    // The region whose still objects are all a cast whose path lies, in x and z, within
    // [lo, hi] may meet: every still object whose broadphase box comes within a slack of that
    // column, from the lowest to the highest. Null when the path is wider than `maxSpan`.
    Region* Near(TrackedBroadphase& broadphase, btScalar loX, btScalar loZ, btScalar hiX, btScalar hiZ,
                 btScalar maxSpan = kMaxSpan);
    // The objects that move by themselves (bodies, characters, triggers riding on bodies) found
    // in the broadphase's tree of objects at rest since its last pass over the pairs; one may
    // have left it since.
    const std::vector<btCollisionObject*>& MobileAtRest(TrackedBroadphase& broadphase, const btCollisionWorld& world);
    // The layers of all objects that move by themselves together (Link::layers): a cast whose
    // mask takes none of them can meet none of them.
    std::uint32_t MobileLayers(TrackedBroadphase& broadphase, const btCollisionWorld& world);

    // The widest path kept (a bike's rays; a camera's sweep from what it watches), and how far a
    // column reaches beyond the path it was made for.
    static constexpr btScalar kMaxSpan = 4.0f;
    static constexpr btScalar kMaxSweepSpan = 12.0f;
    static constexpr btScalar kReach = 6.0f;
    static constexpr btScalar kAhead = 4.0f;  // how far a column moved on from is laid ahead (< kReach)
    static constexpr btScalar kStride = 1.5f;  // how far a path moves between two rays of one bike
    // Still objects whose boxes lie this close outside a column are kept in it.
    static constexpr btScalar kSlack = 0.5f;

    unsigned long long raysAnswered = 0;    // rays settled from a column (for tests)
    unsigned long long sweepsAnswered = 0;  // sphere sweeps settled from a column (for tests)

private:
    void Forget(const TrackedBroadphase& broadphase);
    const std::vector<const btDbvtProxy*>& Mobile(const btCollisionWorld& world);

    // A region's x-z extent (its lo and hi), kept apart at the same index: what finding the
    // region a cast lies in reads.
    struct Extent {
        btScalar lo[2];
        btScalar hi[2];
    };
    // Takes region i and its extent out.
    void Drop(std::size_t i);

    std::vector<Region> regions_;
    std::vector<Extent> extents_;
    std::size_t last_ = 0;  // the region found last
    std::vector<const btDbvtProxy*> mobile_;
    std::uint32_t mobileLayers_ = 0;  // of mobile_, found with it
    bool mobileKnown_ = false;
    std::vector<btCollisionObject*> atRest_;
    unsigned long long atRestPass_ = ~0ull;
    unsigned long long atRestObjects_ = ~0ull;
    unsigned long long objectsSeen_ = ~0ull;
    unsigned long long stillSeen_ = ~0ull;
    unsigned long long clock_ = 0;
};

}  // namespace engine::detail
