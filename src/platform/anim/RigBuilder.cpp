/*
 * Puts driven bones back to remembered local poses, binds constraints that are new, then solves
 * them one after another. Build() and Evaluate() both get their list from Entries(), which renews
 * the cached constraints, the default poses and the pose table together, so the three always
 * describe the same skeleton.
 */
#include "platform/anim/RigBuilder.h"

#include <algorithm>

#include "platform/anim/Rig.h"
#include "platform/anim/RigConstraint.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace engine {

std::vector<RigBuilder::Entry> RigBuilder::Collect() const {
    std::vector<Rig*> rigs;
    if (layers.empty()) {
        gameObject().GetComponentsInChildren<Rig>(rigs, false);
    } else {
        for (const auto& r : layers) {
            if (r) rigs.push_back(r.get());
        }
    }
    std::vector<Entry> out;
    for (Rig* rig : rigs) {
        if (!rig->isActiveAndEnabled()) continue;
        for (RigConstraint* c : rig->Constraints()) out.push_back({c, rig});
    }
    return out;
}

void RigBuilder::Remember(const std::vector<Entry>& entries) {
    std::vector<Transform*> driven;
    for (const Entry& e : entries) e.constraint->GetDrivenTransforms(driven);
    for (Transform* t : driven) {
        if (!t) continue;
        // A known bone keeps its first pose, since by now it may stand as an earlier evaluation
        // left it.
        bool known = std::any_of(defaults_.begin(), defaults_.end(), [t](const DefaultPose& p) { return p.transform == t; });
        if (!known) defaults_.push_back({Ref<Transform>(t), t->localPosition(), t->localRotation()});
    }
}

const std::vector<RigBuilder::Entry>& RigBuilder::Entries() {
    const unsigned long long version = Engine::Instance().structureVersion();
    // Compared by pointer and position, so swapping two layers also causes a rebuild.
    const bool sameLayers = std::equal(layers.begin(), layers.end(), entriesLayers_.begin(), entriesLayers_.end(),
                                       [](const Ref<Rig>& a, const Ref<Rig>& b) { return a.get() == b.get(); });
    if (!entriesValid_ || version != entriesVersion_ || !sameLayers) {
        entries_ = Collect();
        entriesLayers_ = layers;
        entriesVersion_ = version;
        entriesValid_ = true;
        // Constraints added since the last build: their bones' pose now is their default.
        Remember(entries_);
        // Bones destroyed meanwhile go before the table is built from this list.
        std::erase_if(defaults_, [](const DefaultPose& p) { return !p.transform; });
        std::vector<Transform*> driven, sources;
        for (const DefaultPose& p : defaults_) driven.push_back(p.transform.get());
        for (const Entry& e : entries_) e.constraint->GetSourceTransforms(sources);
        poses_.Build(driven, sources, &transform());
    }
    return entries_;
}

void RigBuilder::Build() {
    // With no defaults left, Remember() takes every driven bone's present pose.
    defaults_.clear();
    entriesValid_ = false;
    for (const Entry& e : Entries()) e.constraint->bound_ = false;
}

void RigBuilder::Evaluate(PoseTable& poses) {
    const std::vector<Entry>& entries = Entries();
    for (const DefaultPose& p : defaults_) {
        if (p.transform) p.transform->SetLocalPositionAndRotation(p.localPosition, p.localRotation);
    }
    poses.Begin();
    // All binding is done before the first solve, so each constraint sees the default pose and not
    // another's result.
    for (const Entry& e : entries) {
        if (!e.constraint->bound_) {
            e.constraint->Bind(poses);
            e.constraint->bound_ = true;
        }
    }
    for (const Entry& e : entries) {
        // Weights multiply: 0.5 on the constraint and 0.5 on the rig give 0.25.
        float w = e.constraint->weight() * e.rig->weight();
        if (w > 0.0f) e.constraint->Solve(poses, w);
    }
}

}  // namespace engine
