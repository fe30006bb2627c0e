/*
 * Drops, slides and rests bodies on one another and checks which contact callbacks arrive, in what
 * order and with what impulse, velocity and normal. Recording components copy what each callback
 * reports, so the tests can examine it after the step that delivered it. Most scenes first run
 * until contact or rest, and some then clear the records so that only the next steps count.
 * Friction, layer filtering and changes made from inside a callback are checked through the motion
 * or records that follow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/core/Debug.h"
#include "platform/physics/Collision.h"

namespace engine::test {
namespace {

struct ContactLog : Component {
    struct Entry {
        std::string kind;
        std::string otherTag;
        glm::vec3 impulse;
        glm::vec3 relativeVelocity;
        int points;
        glm::vec3 normal;
    };
    std::vector<Entry> entries;
    glm::vec3 velocityInFixedUpdate{0.0f};

    void FixedUpdate() override {
        if (auto* body = GetComponent<Rigidbody>()) velocityInFixedUpdate = body->velocity();
    }
    void Record(const char* kind, const Collision& c) {
        // The normal falls back to zero when a collision carries no points, as contact 0 may be
        // read only if there is one.
        entries.push_back({kind, c.collider->tag(), c.impulse, c.relativeVelocity, c.contactCount(),
                           c.contactCount() ? c.GetContact(0).normal : glm::vec3(0.0f)});
    }
    void OnCollisionEnter(const Collision& c) override { Record("enter", c); }
    void OnCollisionStay(const Collision& c) override { Record("stay", c); }
    void OnCollisionExit(const Collision& c) override { Record("exit", c); }
    int Count(const std::string& kind) const {
        int n = 0;
        for (const auto& e : entries) n += e.kind == kind ? 1 : 0;
        return n;
    }
};

class ContactTest : public PhysicsFixture {};

TEST_F(ContactTest, DroppedBoxReportsOneEnterWithItsImpactThenStaysThenExitsWhenLifted) {
    Ground();
    const float mass = 2.0f;
    // The unit box starts with its underside 3 m above the ground, which gives an impact speed of
    // sqrt(2 * 9.81 * 3), about 7.7 m/s.
    Rigidbody& box = Box({0.0f, 3.5f, 0.0f}, mass);
    auto* log = box.gameObject().AddComponent<ContactLog>();

    glm::vec3 impactVelocity(0.0f);
    for (int i = 0; i < 200 && log->Count("enter") == 0; ++i) {
        Step();
        // Sampled only before the enter: the step that reports the contact has already stopped the
        // box, so its velocity then no longer tells the impact speed.
        if (log->Count("enter") == 0) impactVelocity = box.velocity();
    }
    // Stops the test here if the loop ran out without a contact, since front() needs an entry.
    ASSERT_EQ(log->Count("enter"), 1);
    const auto& enter = log->entries.front();
    EXPECT_EQ(enter.otherTag, "Ground");
    const float speed = -impactVelocity.y;
    EXPECT_NEAR(speed, std::sqrt(2.0f * 9.81f * 3.0f), 0.05f * speed);
    // Pushed up by the ground (positive y), by about the momentum it brought.
    EXPECT_NEAR(enter.impulse.y, mass * speed, 0.05f * mass * speed);
    EXPECT_NEAR(std::abs(enter.impulse.x) + std::abs(enter.impulse.z), 0.0f, 0.05f);
    // Positive for a falling box: this is the other body's velocity minus its own, 0 - (-7.7).
    EXPECT_NEAR(enter.relativeVelocity.y, speed, 0.05f * speed);
    EXPECT_GE(enter.points, 1);
    EXPECT_TRUE(Near(enter.normal, {0.0f, 1.0f, 0.0f}, 1e-3f));

    log->entries.clear();
    Step(50);
    // One stay for each step, even though the box lies still: resting must not silence the
    // callback.
    EXPECT_EQ(log->Count("stay"), 50);
    EXPECT_EQ(log->Count("enter"), 0);
    EXPECT_EQ(log->Count("exit"), 0);
    // Resting: each step the ground carries the weight, m·g·dt.
    EXPECT_NEAR(log->entries.back().impulse.y, mass * 9.81f * kStep, 0.02f * mass * 9.81f * kStep);

    log->entries.clear();
    box.SetPosition({0.0f, 3.0f, 0.0f});
    Step();
    // The exit comes alone; no stay may accompany it in the step where the pair parts.
    ASSERT_EQ(log->entries.size(), 1u);
    EXPECT_EQ(log->entries[0].kind, "exit");
    EXPECT_EQ(log->entries[0].otherTag, "Ground");
}

TEST_F(ContactTest, BothSidesHearTheContactWithOppositeImpulses) {
    Rigidbody& lower = Box({0.0f, 0.5f, 0.0f});
    // Kinematic, so the box hangs in place without ground and the ball's landing is the only
    // contact.
    lower.SetIsKinematic(true);
    Rigidbody& upper = Ball({0.0f, 2.0f, 0.0f});
    auto* lowerLog = lower.gameObject().AddComponent<ContactLog>();
    auto* upperLog = upper.gameObject().AddComponent<ContactLog>();
    // Stops at the first contact, so that the first entries of both logs describe the same step.
    for (int i = 0; i < 100 && upperLog->Count("enter") == 0; ++i) Step();
    ASSERT_EQ(upperLog->Count("enter"), 1);
    ASSERT_EQ(lowerLog->Count("enter"), 1);
    EXPECT_TRUE(Near(lowerLog->entries[0].impulse, -upperLog->entries[0].impulse, 1e-4f));
    EXPECT_TRUE(Near(lowerLog->entries[0].relativeVelocity, -upperLog->entries[0].relativeVelocity, 1e-4f));
    // The normal points towards the object that receives the callback: down for the lower body, up
    // for one resting on something.
    EXPECT_TRUE(Near(lowerLog->entries[0].normal, {0.0f, -1.0f, 0.0f}, 1e-3f));
}

TEST_F(ContactTest, PairFrictionIsTheAverageOfBothMaterials) {
    // A box sliding on the ground slows at μ·g with μ = (0.2 + 0.6) / 2.
    BoxCollider& ground = Ground();
    ground.material()->dynamicFriction = 0.2f;
    Rigidbody& box = Box({0.0f, 0.5f, 0.0f});
    box.GetComponent<BoxCollider>()->material()->dynamicFriction = 0.6f;
    // Lets the box settle first, so that the push starts from steady contact.
    Step(20);
    box.SetVelocity({5.0f, 0.0f, 0.0f});
    // One step passes before v0 is read, so the measured stretch holds nothing but sliding.
    Step();
    const float v0 = box.velocity().x;
    Step(20);
    // A mean over 20 steps, valid only while the box still slides. At about 3.9 m/s² it needs over
    // a second to lose 5 m/s; had it stopped earlier, the result would come out too low.
    const float deceleration = (v0 - box.velocity().x) / (20 * kStep);
    EXPECT_NEAR(deceleration, 0.4f * 9.81f, 0.05f * 0.4f * 9.81f);
}

TEST_F(ContactTest, MaterialsEditedDuringPlayTakeEffectOnTheNextStep) {
    BoxCollider& ground = Ground();
    auto ice = std::make_shared<PhysicMaterial>();
    ice->dynamicFriction = 0.0f;
    ground.SetMaterial(ice);
    Rigidbody& box = Box({0.0f, 0.5f, 0.0f});
    // Both colliders share one material object, so the single edit below takes the pair's average
    // from 0 to 1.
    box.GetComponent<BoxCollider>()->SetMaterial(ice);
    Step(10);
    box.SetVelocity({3.0f, 0.0f, 0.0f});
    Step(10);
    EXPECT_NEAR(box.velocity().x, 3.0f, 1e-3f);
    ice->dynamicFriction = 1.0f;
    // With friction 1 the box slows at 9.81 m/s² and loses its 3 m/s in about 0.3 s, well within
    // these steps.
    Step(30);
    EXPECT_NEAR(box.velocity().x, 0.0f, 1e-3f);
}

TEST_F(ContactTest, IgnoredLayerPairsPassThrough) {
    Ground();
    Rigidbody& box = Box({0.0f, 2.0f, 0.0f});
    box.gameObject().layer = 9;
    Physics::IgnoreLayerCollision(0, 9);
    Step(60);
    EXPECT_LT(box.transform().position().y, -1.0f);
    // The setting belongs to the layer pair and not to the box, so it must be switched back; the
    // second drop then shows that collisions return.
    Physics::IgnoreLayerCollision(0, 9, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 9));
    box.SetPosition({0.0f, 2.0f, 0.0f});
    // Clears the speed of the first fall, so that the second drop starts from rest.
    box.SetVelocity(glm::vec3(0.0f));
    Step(60);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
}

TEST_F(ContactTest, LayersSeparateChildrenOfOneBodyToo) {
    Ground();
    GameObject& root = Object("Ship", {0.0f, 3.0f, 0.0f});
    root.AddComponent<Rigidbody>();
    GameObject* keel = GameObject::Create("Keel", &root.transform());
    keel->transform().SetLocalPosition({0.0f, -1.0f, 0.0f});
    keel->AddComponent<BoxCollider>()->SetSize({1.0f, 0.5f, 1.0f});
    // The layer is set on the child alone. If the keel collided as well, its underside, 1.25 m
    // below the root, would hold the root at 1.25 instead of 0.5.
    keel->layer = 9;
    GameObject* hull = GameObject::Create("Hull", &root.transform());
    hull->AddComponent<BoxCollider>();
    Physics::IgnoreLayerCollision(0, 9);
    Step(150);
    Physics::IgnoreLayerCollision(0, 9, false);
    // The keel sinks into the ground; the hull rests on it.
    EXPECT_NEAR(root.transform().position().y, 0.5f, 0.02f);
}

// Writes its id to a shared journal on contact. The journal is borrowed and must be set before the
// first contact. The id goes in before the throw, so a failing component still shows that it was
// called.
struct Ordered : Component {
    int order = 0;
    int ExecutionOrder() const override { return order; }
    std::vector<std::string>* journal = nullptr;
    std::string id;
    bool fail = false;
    void OnCollisionEnter(const Collision&) override {
        journal->push_back(id);
        if (fail) throw std::runtime_error("boom");
    }
};

TEST_F(ContactTest, CallbacksGoToActiveEnabledComponentsInOrderAndSurviveExceptions) {
    Ground();
    Rigidbody& box = Box({0.0f, 1.0f, 0.0f});
    std::vector<std::string> journal;
    for (const char* id : {"first", "disabled", "second", "early"}) {
        auto* c = box.gameObject().AddComponent<Ordered>();
        c->journal = &journal;
        c->id = id;
        // The throwing component comes before "second", whose entry in the journal then proves
        // that the exception ended just the one callback.
        c->fail = std::string(id) == "first";
        if (std::string(id) == "disabled") c->SetEnabled(false);
        // Set after the component was added, so a sort that read the order only at that moment
        // would miss it.
        if (std::string(id) == "early") c->order = -10;
    }
    LogCapture capture;
    for (int i = 0; i < 100 && journal.empty(); ++i) Step();
    // Execution order first, then the order the components were added.
    EXPECT_EQ(journal, (std::vector<std::string>{"early", "first", "second"}));
    EXPECT_EQ(capture.Count(LogLevel::Error, "boom"), 1u);
}

// Delivery goes only to components whose type has the callback, found also through a base class.
TEST_F(ContactTest, ComponentsHearTheCallbacksTheirTypesHave) {
    struct StayOnly : Component {
        int stays = 0;
        void OnCollisionStay(const Collision&) override { ++stays; }
    };
    struct Inherited : ContactLog {};
    struct Deaf : Component {
        void FixedUpdate() override {}
    };
    Ground();
    Rigidbody& box = Box({0.0f, 0.6f, 0.0f});
    box.gameObject().AddComponent<Deaf>();
    auto* stay = box.gameObject().AddComponent<StayOnly>();
    auto* inherited = box.gameObject().AddComponent<Inherited>();
    Step(10);
    EXPECT_GT(stay->stays, 0);
    EXPECT_EQ(inherited->Count("enter"), 1);
    // Two components on the same object hear the same contact equally often, whether the callback
    // is declared in their own type or in a base.
    EXPECT_EQ(inherited->Count("stay"), stay->stays);
}

TEST_F(ContactTest, ContactsOfAChildColliderReachTheBodyObject) {
    Ground();
    GameObject& root = Object("Vehicle", {0.0f, 2.0f, 0.0f});
    root.AddComponent<Rigidbody>();
    auto* log = root.AddComponent<ContactLog>();
    GameObject* child = GameObject::Create("Hull", &root.transform());
    child->transform().SetLocalPosition({0.0f, -0.5f, 0.0f});
    child->AddComponent<BoxCollider>();
    for (int i = 0; i < 100 && log->Count("enter") == 0; ++i) Step();
    // The log sits on the root, which has the Rigidbody but no collider of its own; the touching
    // collider belongs to the child.
    EXPECT_EQ(log->Count("enter"), 1);
}

// Stays go out in the order of the pairs; a callback that ends a pair earlier in the list moves the
// later ones, which must still reach their own objects with their own contacts.
struct DisablesOnStay : Component {
    Collider* target = nullptr;
    void OnCollisionStay(const Collision&) override {
        if (target) target->SetEnabled(false);
        // Cleared after use, so only the first stay has an effect.
        target = nullptr;
    }
};

TEST_F(ContactTest, PairsAfterOneEndedByACallbackStillHearTheirOwnStay) {
    Ground();
    std::vector<Rigidbody*> boxes;
    std::vector<ContactLog*> logs;
    for (int i = 0; i < 4; ++i) {
        // Set 3 m apart, the unit boxes touch only the ground. Masses of 1, 2, 4 and 8 kg give
        // each a different resting impulse, which tells whose contact was delivered.
        boxes.push_back(&Box({3.0f * static_cast<float>(i), 0.5f, 0.0f}, static_cast<float>(1 << i)));
        logs.push_back(boxes.back()->gameObject().AddComponent<ContactLog>());
    }
    // All four must be resting by now, so that the next step sends stays and no enters.
    Step(30);
    for (ContactLog* log : logs) log->entries.clear();
    boxes[0]->gameObject().AddComponent<DisablesOnStay>()->target = boxes[1]->GetComponent<BoxCollider>();
    Step();
    EXPECT_EQ(logs[0]->Count("stay"), 1);
    // The disabled box hears neither its stay nor an exit within this step.
    EXPECT_TRUE(logs[1]->entries.empty());
    for (int i : {2, 3}) {
        ASSERT_EQ(logs[i]->Count("stay"), 1) << "box " << i;
        const float weight = static_cast<float>(1 << i) * 9.81f * kStep;
        EXPECT_EQ(logs[i]->entries[0].otherTag, "Ground");
        // Box 2 carries 4 kg and box 3 carries 8, so a contact handed to the wrong one would be
        // off by a factor of two, far outside the 5 % allowed.
        EXPECT_NEAR(logs[i]->entries[0].impulse.y, weight, 0.05f * weight) << "box " << i;
    }
}

}  // namespace
}  // namespace engine::test
