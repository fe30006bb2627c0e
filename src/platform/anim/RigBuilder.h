#pragma once
// Evaluates rigs on a skeleton each frame, first thing in LateUpdate (so after the animator
// and every Update that moved targets, and before LateUpdate code that reads the pose):
// driven bones go back to their default pose, then each rig's constraints apply in order,
// each starting from the pose the previous ones left.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/PoseTable.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

class Rig;
class RigConstraint;
class Transform;

class RigBuilder : public Component {
public:
    // Rigs in evaluation order; when empty, every Rig on this object and below it.
    std::vector<Ref<Rig>> layers;

    // Takes the driven bones' current local pose as their default pose and binds every
    // constraint afresh. Runs at Start; call it again after putting the bones in a new rest
    // pose (bones left as the last evaluation solved them would make that pose the default).
    void Build();
    // One evaluation; LateUpdate calls it each frame. Bones' world poses are kept in a table for
    // the evaluation, built again whenever the constraints are looked for again.
    void Evaluate() { Evaluate(poses_); }
    // The same with the given table; an empty one reads and writes every pose through the
    // transforms, the plain computation the table must agree with.
    void Evaluate(PoseTable& poses);
    const PoseTable& poses() const { return poses_; }

    void Start() override { Build(); }
    void LateUpdate() override { Evaluate(); }
    int ExecutionOrder() const override { return -10000; }

private:
    struct DefaultPose {
        Ref<Transform> transform;
        glm::vec3 localPosition;
        glm::quat localRotation;
    };
    struct Entry {
        RigConstraint* constraint;
        Rig* rig;
    };

    std::vector<Entry> Collect() const;
    void Remember(const std::vector<Entry>& entries);
    // The constraints found under this object, looked for again only when the engine reports a
    // change of make-up (or the layers list changed).
    const std::vector<Entry>& Entries();

    std::vector<DefaultPose> defaults_;
    PoseTable poses_;
    std::vector<Entry> entries_;
    std::vector<Ref<Rig>> entriesLayers_;
    unsigned long long entriesVersion_ = 0;
    bool entriesValid_ = false;
};

}  // namespace engine
