// A body placed by game code between steps keeps its broadphase leaf when its new box lies
// within it; only the proxy's own copy of the box waits for the step. Each case places a box
// body the way game code does and must leave the tree (which every query walks) as the plain
// update leaves it, the queries seeing the body where it now is, and after the step (or a step of
// no length) everything as the plain update leaves it, bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/math/Rotation.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/BodyState.h"
#include "platform/physics/detail/GlobalSettings.h"
#include "PhysicsFixture.h"

namespace engine::test {
namespace {

struct Boxes {
    std::vector<float> values;  // the tree leaf, then the proxy's copy
    bool operator==(const Boxes& o) const {
        return values.size() == o.values.size() && std::memcmp(values.data(), o.values.data(), values.size() * sizeof(float)) == 0;
    }
};

Boxes BoxesOf(const Rigidbody& body) {
    const auto* proxy = static_cast<const btDbvtProxy*>(body.state().body->getBroadphaseHandle());
    Boxes b;
    for (const btVector3& v : {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs(), proxy->m_aabbMin, proxy->m_aabbMax}) {
        b.values.insert(b.values.end(), {v.x(), v.y(), v.z()});
    }
    return b;
}

Boxes LeafOf(const Rigidbody& body) {
    Boxes b = BoxesOf(body);
    b.values.resize(6);
    return b;
}

using Move = std::function<void(Rigidbody&)>;

struct Case {
    const char* name;
    std::vector<Move> moves;
    bool leavesCopyStale;  // with the shortcut on, after the moves
    bool zeroStep;         // settled by a step of no length instead of a step
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

Move Shift(glm::vec3 by) {
    return [by](Rigidbody& b) { b.SetPosition(b.position() + by); };
}
Move Turn(float degrees) {
    return [degrees](Rigidbody& b) { b.SetRotation(b.rotation() * Euler(0.0f, degrees, 0.0f)); };
}

struct Outcome {
    Boxes leafAfterMoves;
    bool staleAfterMoves = false;
    bool rayHitsNewPlace = false;
    bool rayHitsOldPlace = false;
    Boxes afterStep;
    std::vector<float> pose;
};

class BodyBoxTest : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override { detail::Settings().skipUnchanged = true; }

    Outcome Run(bool skipUnchanged) {
        detail::Settings().skipUnchanged = skipUnchanged;
        Outcome out;
        {
            Engine own;
            EnsurePhysics(own);
            Physics::SetGravity({0.0f, -9.81f, 0.0f});
            GameObject* ground = GameObject::Create("Ground");
            ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
            ground->AddComponent<BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
            GameObject* o = GameObject::Create("Crate");
            o->transform().SetPosition({0.0f, 0.6f, 0.0f});
            o->AddComponent<BoxCollider>()->SetSize({1.0f, 0.4f, 2.0f});
            auto* body = o->AddComponent<Rigidbody>();
            body->SetMass(2.0f);
            for (int i = 0; i < 20; ++i) own.Tick(kStep);

            const glm::vec3 before = body->position();
            for (const Move& m : GetParam().moves) m(*body);
            out.leafAfterMoves = LeafOf(*body);
            out.staleAfterMoves = body->state().boxStale;
            RaycastHit hit;
            out.rayHitsNewPlace = Physics::Raycast(body->position() + glm::vec3(0.0f, 2.0f, 0.0f), {0.0f, -1.0f, 0.0f}, hit, 3.0f) &&
                                  hit.rigidbody == body;
            out.rayHitsOldPlace = Physics::Raycast(before + glm::vec3(0.0f, 2.0f, 0.0f), {0.0f, -1.0f, 0.0f}, hit, 3.0f) &&
                                  hit.rigidbody == body;
            if (GetParam().zeroStep) PhysicsWorld::For(*body).Step(0.0f);
            else own.Tick(kStep);
            EXPECT_FALSE(body->state().boxStale);
            out.afterStep = BoxesOf(*body);
            const glm::vec3 p = body->position();
            const glm::quat r = body->rotation();
            out.pose = {p.x, p.y, p.z, r.w, r.x, r.y, r.z};
        }
        detail::Settings().skipUnchanged = true;
        return out;
    }
};

TEST_P(BodyBoxTest, TreeQueriesAndTheStepSeeWhatThePlainUpdateLeaves) {
    const Outcome fast = Run(true);
    const Outcome plain = Run(false);
    EXPECT_EQ(fast.staleAfterMoves, GetParam().leavesCopyStale) << "the case does not take the path it is for";
    EXPECT_FALSE(plain.staleAfterMoves);
    EXPECT_TRUE(fast.leafAfterMoves == plain.leafAfterMoves) << "the tree differs before the step";
    EXPECT_TRUE(fast.rayHitsNewPlace);
    EXPECT_EQ(fast.rayHitsNewPlace, plain.rayHitsNewPlace);
    EXPECT_EQ(fast.rayHitsOldPlace, plain.rayHitsOldPlace);
    EXPECT_TRUE(fast.afterStep == plain.afterStep) << "the boxes differ after the step";
    EXPECT_EQ(0, std::memcmp(fast.pose.data(), plain.pose.data(), fast.pose.size() * sizeof(float)));
}

const Case kCases[] = {
    {"NudgedWithinTheLeaf", {Shift({0.002f, 0.0f, 0.0f})}, true, false},
    {"TurnedAHair", {Turn(0.05f)}, true, false},
    {"NudgedTwice", {Shift({0.002f, 0.0f, 0.0f}), Shift({0.0f, 0.0f, -0.002f})}, true, false},
    {"NudgedThenAStepOfNoLength", {Shift({0.002f, 0.0f, 0.0f})}, true, true},
    {"MovedOutOfTheLeaf", {Shift({3.0f, 0.0f, 0.0f})}, false, false},
    {"TurnedOutOfTheLeaf", {Turn(40.0f)}, false, false},
    {"NudgedThenMovedOut", {Shift({0.002f, 0.0f, 0.0f}), Shift({3.0f, 0.0f, 0.0f})}, false, false},
    // A box moved off its leaf gets a leaf grown by a margin, one moved clear of it a leaf as tight as the box.
    {"MovedOutThenNudged", {Shift({0.3f, 0.0f, 0.0f}), Shift({0.002f, 0.0f, 0.0f})}, true, false},
    {"TeleportedThenNudged", {Shift({3.0f, 0.0f, 0.0f}), Shift({0.002f, 0.0f, 0.0f})}, false, false},
};

INSTANTIATE_TEST_SUITE_P(Placements, BodyBoxTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
