// Cached world poses against a fresh walk to the root after random hierarchy edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/Rotation.h"

using namespace engine;

namespace {

struct Pose {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
};

// World pose from local values only, walking the parents every time.
Pose WalkToRoot(const Transform& t) {
    Pose pose{t.localPosition(), t.localRotation(), t.localScale()};
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        // Scale first, then rotation, then offset, as each parent maps its child's space. With a
        // parent at x = 1, scale 2 and no rotation, a child at x = 1 ends at 1 + 2 * 1 = 3.
        pose.position = p->localPosition() + p->localRotation() * (p->localScale() * pose.position);
        pose.rotation = glm::normalize(p->localRotation() * pose.rotation);
        // A per-axis product that leaves rotation out, which is what lossyScale is held to below.
        pose.scale = p->localScale() * pose.scale;
    }
    return pose;
}

// Also gives the largest value met on the way: rounding grows with it on either side.
glm::vec3 WalkPoint(const Transform& t, glm::vec3 p, float* largest = nullptr) {
    // Starts at t itself, so p is given in t's own space. The value behind largest is only ever
    // raised, so the caller must set it first and can gather over several calls.
    for (const Transform* at = &t; at; at = at->parent()) {
        p = at->localPosition() + at->localRotation() * (at->localScale() * p);
        if (largest) *largest = std::max(*largest, glm::length(p));
    }
    return p;
}

// Undoes the chain from the root down: the recursion brings p into the parent's space first, then
// this link's offset, rotation and scale are taken off in the reverse of WalkPoint's order. No
// scale axis may be zero, as each is divided by.
glm::vec3 WalkInversePoint(const Transform& t, glm::vec3 p) {
    if (t.parent()) p = WalkInversePoint(*t.parent(), p);
    return (glm::inverse(t.localRotation()) * (p - t.localPosition())) / t.localScale();
}

// 1e-5 relative to the size of the values involved, at least 1: re-parenting that keeps the world
// pose leaves local values far from 1, where both ways round differently.
void ExpectNear(glm::vec3 a, glm::vec3 b, const char* what, int edit, float size = 1.0f) {
    // Each axis has its own margin: with the default size, an expected value of 50 allows 5e-4,
    // and values below 1 allow 1e-5.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(a[i], b[i], 1e-5f * std::max({1.0f, size, std::abs(b[i])})) << what << " after edit " << edit;
    }
}

// Links above t, 0 for a root; Height counts the longest way down, 0 for a leaf. Both recurse
// without a guard, so a loop in the hierarchy would keep them from returning.
int Depth(const Transform& t) { return t.parent() ? 1 + Depth(*t.parent()) : 0; }
int Height(const Transform& t) {
    int h = 0;
    for (const Transform* c : t.children()) h = std::max(h, 1 + Height(*c));
    return h;
}

enum class Edit { Reparent, ReparentKeepLocal, ToRoot, MoveLocal, MoveWorld, Rotate, RotateWorld, Scale, Deactivate };

struct Case {
    const char* name;
    std::vector<Edit> edits;  // drawn from at random
};

class TransformCacheTest : public ::testing::TestWithParam<Case> {
protected:
    Engine engine;
};

TEST_P(TransformCacheTest, EveryCachedWorldPoseMatchesAFreshWalk) {
    // The fixed seed makes a failing edit number come up again when the same build is rerun.
    std::mt19937 random(1234);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    auto vec = [&](float lo, float hi) { return glm::vec3(uniform(lo, hi), uniform(lo, hi), uniform(lo, hi)); };
    auto quat = [&] { return Euler(vec(-180.0f, 180.0f)); };

    std::vector<GameObject*> objects;
    for (int i = 0; i < 24; ++i) {
        // The first object has to be a root, and the check on i also keeps the remainder from
        // dividing by zero. After that about two in three draw a random earlier object as parent.
        Transform* parent = i > 0 && random() % 3 != 0 ? &objects[random() % objects.size()]->transform() : nullptr;
        if (parent && Depth(*parent) >= 9) parent = nullptr;
        GameObject* o = GameObject::Create("o", parent);
        o->transform().SetLocalPositionAndRotation(vec(-2.0f, 2.0f), quat());
        o->transform().SetLocalScale(vec(0.8f, 1.25f));
        objects.push_back(o);
    }
    const auto& edits = GetParam().edits;
    for (int edit = 0; edit < 400; ++edit) {
        Transform& t = objects[random() % objects.size()]->transform();
        // May be t itself or one of its descendants, so SetParent is also asked for parents that
        // would close a loop.
        Transform& other = objects[random() % objects.size()]->transform();
        // Chains as deep as a rider's arm on a bike; deeper ones only add float error to both sides.
        const bool tooDeep = Depth(other) + 1 + Height(t) > 9;
        switch (edits[random() % edits.size()]) {
            case Edit::Reparent:
                // The moved subtree counts too: under a parent at depth 5, a t of height 3 reaches
                // 5 + 1 + 3 = 9 and passes, while height 4 is skipped.
                if (!tooDeep) t.SetParent(&other, true);
                break;
            case Edit::ReparentKeepLocal:
                if (!tooDeep) t.SetParent(&other, false);
                break;
            case Edit::ToRoot: t.SetParent(nullptr); break;
            case Edit::MoveLocal: t.SetLocalPosition(vec(-2.0f, 2.0f)); break;
            case Edit::MoveWorld: t.SetPosition(vec(-3.0f, 3.0f)); break;
            case Edit::Rotate: t.SetLocalRotation(quat()); break;
            case Edit::RotateWorld: t.SetRotation(quat()); break;
            case Edit::Scale: t.SetLocalScale(vec(0.8f, 1.25f)); break;
            case Edit::Deactivate: t.gameObject().SetActive(!t.gameObject().activeSelf()); break;
        }
        // Read only some poses between edits, so stale caches deeper down get their chance to show.
        if (edit % 3 != 0) continue;
        for (GameObject* o : objects) {
            const Transform& x = o->transform();
            const Pose fresh = WalkToRoot(x);
            const glm::vec3 p(0.3f, -0.7f, 1.1f);
            float size = 1.0f;
            const glm::vec3 point = WalkPoint(x, p, &size);
            // A position is the walk of the origin, so the values met on that walk widen the
            // margin too.
            WalkPoint(x, glm::vec3(0.0f), &size);
            ExpectNear(x.position(), fresh.position, "position", edit, size);
            // q and -q are the same rotation, so the sign of the dot product is dropped; 1 means
            // equal.
            ASSERT_GT(std::abs(glm::dot(x.rotation(), fresh.rotation)), 1.0f - 1e-5f) << "rotation after edit " << edit;
            ExpectNear(x.lossyScale(), fresh.scale, "scale", edit);
            ExpectNear(x.TransformPoint(p), point, "point", edit, size);
            const glm::vec3 scale = x.lossyScale();
            // The inverse divides by the scale, which magnifies rounding most along the smallest
            // axis, so the margin grows by that factor.
            const float localSize = (glm::length(p) + size) / std::min({scale.x, scale.y, scale.z});
            ExpectNear(x.InverseTransformPoint(p), WalkInversePoint(x, p), "inverse point", edit, localSize);
            if (HasFailure()) return;  // one stale pose is enough to show
        }
    }
}

// Each cache part (world rotation, matrix, inverse) read on its own, in random order between edits,
// on a chain deeper than the caches walk in one go, with a side branch at every link.
TEST(TransformCachePartsTest, PartsReadAloneStayInStepWithAFreshWalk) {
    Engine engine;
    std::mt19937 random(99);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    auto vec = [&](float lo, float hi) { return glm::vec3(uniform(lo, hi), uniform(lo, hi), uniform(lo, hi)); };
    std::vector<Transform*> all;
    Transform* link = nullptr;
    for (int i = 0; i < 40; ++i) {
        Transform* parent = link;
        // Each new link hangs under the last, with a leaf beside it: 40 links and 39 leaves in
        // all.
        link = &GameObject::Create("link", parent)->transform();
        all.push_back(link);
        if (parent) all.push_back(&GameObject::Create("leaf", parent)->transform());
    }
    for (int edit = 0; edit < 3000; ++edit) {
        Transform& t = *all[random() % all.size()];
        switch (random() % 4) {
            case 0: t.SetLocalRotation(Euler(vec(-180.0f, 180.0f))); break;
            case 1: t.SetRotation(Euler(vec(-180.0f, 180.0f))); break;
            case 2: t.SetLocalPosition(vec(-0.5f, 0.5f)); break;
            // Kept near 1 because up to 40 scales multiply along the chain: 1.03^40 is about 3.3
            // and 0.97^40 about 0.3.
            case 3: t.SetLocalScale(vec(0.97f, 1.03f)); break;
        }
        // Zero to three reads per edit, so several edits can pile up before a cache is read.
        for (int r = random() % 4; r > 0; --r) {
            const Transform& x = *all[random() % all.size()];
            const glm::vec3 p(0.3f, -0.7f, 1.1f);
            float size = 1.0f;
            const glm::vec3 point = WalkPoint(x, p, &size);
            // One part per read: asking for another first could refresh the caches and hide a
            // stale one.
            switch (random() % 3) {
                case 0:
                    ASSERT_GT(std::abs(glm::dot(x.rotation(), WalkToRoot(x).rotation)), 1.0f - 1e-5f) << "edit " << edit;
                    break;
                case 1: ExpectNear(x.TransformPoint(p), point, "point", edit, size); break;
                // Dividing by a scale as low as 0.3 enlarges values about 3.4 times, which the
                // factor 4 covers.
                case 2: ExpectNear(x.InverseTransformPoint(p), WalkInversePoint(x, p), "inverse point", edit, 4.0f * size); break;
            }
            if (HasFailure()) return;
        }
    }
}

// Each set mixes a few kinds of edit, so the name of a failing set narrows down the cause; the
// last one mixes all nine. The names become part of the test names, so they must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Edits, TransformCacheTest,
    ::testing::Values(Case{"Reparenting", {Edit::Reparent, Edit::ReparentKeepLocal, Edit::ToRoot, Edit::MoveLocal}},
                      Case{"Moves", {Edit::MoveLocal, Edit::MoveWorld, Edit::Reparent}},
                      Case{"Rotations", {Edit::Rotate, Edit::RotateWorld, Edit::Reparent}},
                      Case{"Scales", {Edit::Scale, Edit::MoveWorld, Edit::RotateWorld, Edit::ReparentKeepLocal}},
                      Case{"Deactivation", {Edit::Deactivate, Edit::Reparent, Edit::MoveLocal, Edit::Rotate}},
                      Case{"Everything",
                           {Edit::Reparent, Edit::ReparentKeepLocal, Edit::ToRoot, Edit::MoveLocal, Edit::MoveWorld,
                            Edit::Rotate, Edit::RotateWorld, Edit::Scale, Edit::Deactivate}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
