#pragma once
// A weighted pose rule on part of a skeleton. Each frame the RigBuilder puts the driven bones
// back to their default pose and then lets every constraint move them a `weight` of the way
// (0 keeps the default pose, 1 applies the rule fully). Constraints live on objects under a Rig.
#include <vector>

#include "platform/core/Component.h"

namespace engine {

class PoseTable;
class Transform;

class RigConstraint : public Component {
public:
    float weight() const { return weight_; }
    void SetWeight(float weight);  // clamped to 0..1

    // Bones this constraint writes; their default pose is restored before each evaluation.
    virtual void GetDrivenTransforms(std::vector<Transform*>& out) const = 0;
    // Objects it reads (targets, hints, sources), so the evaluation can keep their poses at hand.
    virtual void GetSourceTransforms(std::vector<Transform*>& out) const { (void)out; }
    // Records what the constraint keeps from the default pose (offsets); runs once, on the
    // default pose, before the first solve.
    virtual void Bind(PoseTable& poses) { (void)poses; }
    // Moves the driven bones `weight` (0..1, already multiplied by the rig's) of the way. World
    // poses are read and bones written through `poses`, which holds the driven bones: a bone
    // written behind its back would leave the poses held below it stale.
    virtual void Solve(PoseTable& poses, float weight) = 0;

    bool bound() const { return bound_; }

private:
    friend class RigBuilder;
    float weight_ = 1.0f;
    bool bound_ = false;
};

}  // namespace engine
