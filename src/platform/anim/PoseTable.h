#pragma once
// World poses of a skeleton's bones for one rig evaluation. Constraints read and write bones
// through it: each bone's world pose is worked out once from its parent's and kept until a bone
// above it (or itself) is written, so reading a limb after the spine moved does not walk every
// transform up to the scene's root again.
//
// Writes go straight to the transforms (their local poses are always the truth), so anything
// read through a transform, inside the table or not, sees the pose as it stands; the table only
// saves working world poses out again. Transforms it does not hold are read and written as they
// stand, and a write to one of them forgets every world pose held. An empty table reads and writes
// everything through the transforms: the plain computation.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Transform.h"

namespace engine {

class PoseTable {
public:
    // A transform and its place in the table (-1 when the table does not hold it).
    struct Bone {
        Transform* transform;
        int index;
    };

    // Holds the transforms that constraints write (`driven`) and read (`sources`), each with what
    // lies between it and its topmost driven ancestor, and above that up to `base` (the rig's own
    // object) when it lies below it, else its parent. Those at the top have their world pose read
    // from the transform once per evaluation. Null entries are skipped.
    void Build(const std::vector<Transform*>& driven, const std::vector<Transform*>& sources, Transform* base);
    void Clear();
    // Starts an evaluation: every held world pose is worked out again when first read.
    void Begin() { NextEpoch(); }
    int size() const { return static_cast<int>(entries_.size()); }

    Bone Find(Transform& t) const { return {&t, IndexOf(&t)}; }

    glm::vec3 Position(Bone b) {
        if (b.index < 0) return b.transform->position();
        const Entry& e = entries_[static_cast<std::size_t>(b.index)];
        return Has(e, kPosition) ? glm::vec3(e.transform->worldPoseCache().localToWorld[3]) : Position(b.index);
    }
    glm::quat Rotation(Bone b) {
        if (b.index < 0) return b.transform->rotation();
        const Entry& e = entries_[static_cast<std::size_t>(b.index)];
        return Has(e, kRotation) ? e.transform->worldPoseCache().rotation : Rotation(b.index);
    }
    glm::vec3 Position(Transform& t) { return Position(Find(t)); }
    glm::quat Rotation(Transform& t) { return Rotation(Find(t)); }

    // As the transform's own setters do, with the parent's world pose from the table.
    void SetLocalRotation(Bone b, glm::quat r);
    void SetRotation(Bone b, glm::quat r);
    void SetPosition(Bone b, glm::vec3 p);

private:
    // Parts of an entry's world pose: a rotation needs only the parent's rotation, a position
    // only the parent's matrix.
    static constexpr unsigned char kRotation = 1, kPosition = 2, kPose = kRotation | kPosition | 4;
    // The poses themselves are kept in the transforms' own world caches, whose lines a rig's
    // reads and writes touch anyway: an entry is only where it sits and what of it is current.
    // Sixteen bytes, so a rider's table is a few lines: it is cold at every evaluation.
    struct Entry {
        Transform* transform;
        signed char parent;     // the parent's entry; -1: the world pose is the transform's own
        unsigned char end;      // one past the last entry below this one (they follow it)
        bool driven;            // a constraint writes it
        unsigned char parts = 0;  // those worked out in evaluation `at`
        unsigned at = 0;
    };
    static_assert(sizeof(Entry) <= 16);
    static constexpr int kMaxEntries = 127;  // more: the table holds nothing, all is read as it stands
    bool Has(const Entry& e, unsigned char part) const { return e.at == epoch_ && (e.parts & part) == part; }
    void Worked(Entry& e, unsigned char part) const {
        if (e.at != epoch_) {
            e.at = epoch_;
            e.parts = 0;
        }
        e.parts |= part;
    }

    int IndexOf(const Transform* t) const;
    const WorldPose& Pose(int index);
    glm::quat Rotation(int index);
    glm::vec3 Position(int index);
    // After a write: the pose of b and of everything held below it is worked out again when read.
    void Moved(Bone b);
    void NextEpoch() {
        if (++epoch_ != 0) return;
        for (Entry& e : entries_) e.at = 0;
        epoch_ = 1;
    }
    void Append(Transform& t, const std::vector<Transform*>& held, const std::vector<Transform*>& driven,
                int parent);

    std::vector<Entry> entries_;
    // Open addressing by transform address, holding entry numbers (kNoEntry ends a probe): the
    // keys are the entries' own transforms, read anyway.
    static constexpr unsigned char kNoEntry = 0xff;
    std::vector<unsigned char> slots_;
    unsigned epoch_ = 1;  // a stamp of 0 is never current
};

}  // namespace engine
