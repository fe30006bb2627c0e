#include "platform/anim/RigBuilder.h"

#include <algorithm>

#include "platform/anim/Rig.h"
#include "platform/anim/RigConstraint.h"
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
        for (RigConstraint* c : rig->Constraints()) out.push_back({c, rig->weight()});
    }
    return out;
}

void RigBuilder::Remember(const std::vector<Entry>& entries) {
    std::vector<Transform*> driven;
    for (const Entry& e : entries) e.constraint->GetDrivenTransforms(driven);
    for (Transform* t : driven) {
        if (!t) continue;
        bool known = std::any_of(defaults_.begin(), defaults_.end(), [t](const DefaultPose& p) { return p.transform == t; });
        if (!known) defaults_.push_back({Ref<Transform>(t), t->localPosition(), t->localRotation()});
    }
}

void RigBuilder::Build() {
    defaults_.clear();
    std::vector<Entry> entries = Collect();
    Remember(entries);
    for (const Entry& e : entries) e.constraint->bound_ = false;
}

void RigBuilder::Evaluate() {
    std::vector<Entry> entries = Collect();
    // Constraints added since the last build: their bones' pose now is their default.
    Remember(entries);
    std::erase_if(defaults_, [](const DefaultPose& p) { return !p.transform; });
    for (const DefaultPose& p : defaults_) p.transform->SetLocalPositionAndRotation(p.localPosition, p.localRotation);
    for (const Entry& e : entries) {
        if (!e.constraint->bound_) {
            e.constraint->Bind();
            e.constraint->bound_ = true;
        }
    }
    for (const Entry& e : entries) {
        float w = e.constraint->weight() * e.rigWeight;
        if (w > 0.0f) e.constraint->Solve(w);
    }
}

}  // namespace engine
