/*
 * Works out world poses on demand for a small set of transforms, kept depth first with a hash from
 * transform to entry. Build picks the set; after that a read climbs through parent entries until
 * it meets a part stamped with the current epoch, then stores results in the transforms' own
 * caches and stamps them. Setters write the transform first and then call Moved, which drops the
 * stamps that the write made stale.
 */
#include "platform/anim/PoseTable.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace engine {

namespace {

bool Holds(const std::vector<Transform*>& list, const Transform* t) {
    return std::find(list.begin(), list.end(), t) != list.end();
}

// Transforms are 64-byte aligned, so the low bits say nothing.
std::size_t Hash(const Transform* t) {
    return static_cast<std::size_t>(((reinterpret_cast<std::uintptr_t>(t) >> 6) * 0x9E3779B97F4A7C15ull) >> 32);
}

}  // namespace

void PoseTable::Clear() {
    entries_.clear();
    slots_.clear();
}

void PoseTable::Build(const std::vector<Transform*>& driven, const std::vector<Transform*>& sources, Transform* base) {
    Clear();
    std::vector<Transform*> held;
    auto hold = [&](Transform* t) {
        if (!Holds(held, t)) held.push_back(t);
    };
    // Both ends are included, and a null start adds nothing.
    auto holdUpTo = [&](Transform* from, const Transform* to) {
        for (Transform* t = from; t; t = t->parent()) {
            hold(t);
            if (t == to) break;
        }
    };
    // Strictly below: base itself does not count, and without a base nothing does.
    auto below = [base](const Transform* t) { return base && t != base && t->IsChildOf(base); };
    for (const std::vector<Transform*>* list : {&driven, &sources}) {
        for (Transform* x : *list) {
            if (!x) continue;
            Transform* top = nullptr;
            // The climb goes on past the first driven ancestor, because the last one found is the
            // topmost; x itself counts if it is driven.
            for (Transform* a = x; a; a = a->parent()) {
                if (Holds(driven, a)) top = a;
            }
            if (!top) {
                // Read only: its pose is worked out from the rig's own object's, shared with the others.
                if (below(x)) holdUpTo(x, base);
                else hold(x);
                continue;
            }
            holdUpTo(x, top);
            // Nothing above the top is written, so what lies there holds for the evaluation.
            if (below(top)) holdUpTo(top->parent(), base);
            else if (top->parent()) hold(top->parent());
        }
    }
    // Entry numbers must fit the signed char parent and the unsigned char end. Returning here
    // leaves the table empty after Clear, so Find gives -1 and reads go to the transforms.
    if (held.size() > kMaxEntries) return;
    for (Transform* t : held) {
        // Starts only at transforms whose parent is not held; Append reaches the rest. A null
        // parent is never in the list.
        if (!Holds(held, t->parent())) Append(*t, held, driven, -1);
    }

    // At most three quarters full.
    const std::size_t slots = std::max<std::size_t>(8, std::bit_ceil(entries_.size() + entries_.size() / 3 + 1));
    // Five entries get 8 slots and six get 16. Some slot therefore stays empty, which is what ends
    // a probe for an absent transform.
    slots_.assign(slots, kNoEntry);
    const std::size_t mask = slots - 1;
    for (int i = 0; i < size(); ++i) {
        std::size_t s = Hash(entries_[static_cast<std::size_t>(i)].transform) & mask;
        while (slots_[s] != kNoEntry) s = (s + 1) & mask;
        slots_[s] = static_cast<unsigned char>(i);
    }
}

// Depth first, so everything held below an entry follows it.
void PoseTable::Append(Transform& t, const std::vector<Transform*>& held, const std::vector<Transform*>& driven,
                       int parent) {
    const int index = size();
    entries_.push_back({&t, static_cast<signed char>(parent), static_cast<unsigned char>(index + 1), Holds(driven, &t)});
    for (Transform* child : t.children()) {
        if (Holds(held, child)) Append(*child, held, driven, index);
    }
    // Known only once the children are in: entry 2 with three entries below it ends at 6. It is
    // indexed again because the appends may have moved the storage.
    entries_[static_cast<std::size_t>(index)].end = static_cast<unsigned char>(size());
}

// An empty table has to return first, since its mask would be meaningless. Otherwise the probe
// follows the same steps as the insertion in Build.
int PoseTable::IndexOf(const Transform* t) const {
    if (slots_.empty()) return -1;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = Hash(t) & mask;; s = (s + 1) & mask) {
        const unsigned char i = slots_[s];
        if (i == kNoEntry) return -1;
        if (entries_[i].transform == t) return i;
    }
}

// Brings the whole pose up to date, parents first, which also makes the rotation and position
// parts current.
const WorldPose& PoseTable::Pose(int index) {
    Entry& e = entries_[static_cast<std::size_t>(index)];
    WorldPose& world = e.transform->worldPoseCache();
    if (!Has(e, kPose)) {
        if (e.parent >= 0) {
            const WorldPose& parent = Pose(e.parent);
            const Transform& t = *e.transform;
            world = Transform::ChildWorldPose(parent, t.localPosition(), t.localRotation(), t.localScale());
        } else {
            e.transform->worldPose();  // brought up to date in place
        }
        Worked(e, kPose);
    }
    return world;
}

// Climbs through rotations alone, so no matrices are built on the way; an entry without a held
// parent takes its whole pose from the transform.
glm::quat PoseTable::Rotation(int index) {
    Entry& e = entries_[static_cast<std::size_t>(index)];
    WorldPose& world = e.transform->worldPoseCache();
    if (!Has(e, kRotation)) {
        if (e.parent < 0) return Pose(index).rotation;
        const Entry& parent = entries_[static_cast<std::size_t>(e.parent)];
        const glm::quat above =
            Has(parent, kRotation) ? parent.transform->worldPoseCache().rotation : Rotation(e.parent);
        world.rotation = Transform::ChildWorldRotation(above, e.transform->localRotation());
        Worked(e, kRotation);
    }
    return world.rotation;
}

// Needs the parent's whole pose but fills in only the translation column, so just kPosition is
// stamped and the other columns may still be stale.
glm::vec3 PoseTable::Position(int index) {
    Entry& e = entries_[static_cast<std::size_t>(index)];
    WorldPose& world = e.transform->worldPoseCache();
    if (!Has(e, kPosition)) {
        if (e.parent < 0) return Pose(index).localToWorld[3];
        world.localToWorld[3] = Transform::ChildWorldPosition(Pose(e.parent), e.transform->localPosition());
        Worked(e, kPosition);
    }
    return world.localToWorld[3];
}

void PoseTable::Moved(Bone b) {
    if (b.index >= 0 && entries_[static_cast<std::size_t>(b.index)].driven) {
        const int end = entries_[static_cast<std::size_t>(b.index)].end;
        // Stamp 0 never equals the epoch. The range covers b and all that is held below it, for
        // example entries 2 to 5 when b is 2 and its end is 6.
        for (int i = b.index; i < end; ++i) entries_[static_cast<std::size_t>(i)].at = 0;
    } else {
        // Not a transform the table was built to follow: any held pose may lie below it.
        NextEpoch();
    }
}

void PoseTable::SetLocalRotation(Bone b, glm::quat r) {
    b.transform->SetLocalRotation(r);
    Moved(b);
}

void PoseTable::SetRotation(Bone b, glm::quat r) {
    const int parent = b.index >= 0 ? entries_[static_cast<std::size_t>(b.index)].parent : -1;
    if (parent >= 0) {
        // World rotation is parent times local, so the parent's inverse turns r into the local
        // one.
        b.transform->SetLocalRotation(glm::inverse(Rotation(parent)) * r);
    } else {
        b.transform->SetRotation(r);
    }
    Moved(b);
}

// The transform maps the point into its parent's space itself: that needs the parent's inverse,
// which the table does not keep.
void PoseTable::SetPosition(Bone b, glm::vec3 p) {
    b.transform->SetPosition(p);
    Moved(b);
}

}  // namespace engine
