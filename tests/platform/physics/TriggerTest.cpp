/*
 * Moves a gravity-free box in and out of a 2 m trigger zone at the origin and compares the
 * messages that each side logs. The fixture builds both objects with a log on each, and a test
 * then places the visitor, steps the world and reads the logs. Messages are expected only after a
 * step, so a position or an active flag is set before stepping and checked after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

// Stores the other object's name as it is at the moment of the message, so objects must have their
// names before the first step that can touch them.
struct TriggerLog : Component {
    std::vector<std::string> events;
    void OnTriggerEnter(Collider& other) override { events.push_back("enter " + other.gameObject().name); }
    void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.gameObject().name); }
};

class TriggerTest : public PhysicsFixture {
protected:
    // The zone has no Rigidbody and reaches from -1 to 1 on each axis. The visitor starts at z =
    // -5 with gravity off, so it stays clear of the zone until a test moves it.
    TriggerTest() {
        zone = &Object("Zone", {0.0f, 0.0f, 0.0f});
        zone->AddComponent<BoxCollider>()->SetSize({2.0f, 2.0f, 2.0f});
        zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
        zoneLog = zone->AddComponent<TriggerLog>();
        visitor = &Box({0.0f, 0.0f, -5.0f});
        visitor->gameObject().name = "Visitor";
        visitor->SetUseGravity(false);
        visitorLog = visitor->gameObject().AddComponent<TriggerLog>();
    }
    void MoveVisitor(float z) {
        visitor->SetPosition({0.0f, 0.0f, z});
        Step();
    }

    GameObject* zone = nullptr;
    TriggerLog* zoneLog = nullptr;
    Rigidbody* visitor = nullptr;
    TriggerLog* visitorLog = nullptr;
};

using Events = std::vector<std::string>;

TEST_F(TriggerTest, EnterAndExitReachBothSides) {
    Step();
    MoveVisitor(0.0f);
    // Still inside the zone, so this move must not add a second enter.
    MoveVisitor(0.2f);
    EXPECT_EQ(zoneLog->events, Events{"enter Visitor"});
    EXPECT_EQ(visitorLog->events, Events{"enter Zone"});
    MoveVisitor(5.0f);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(zoneLog->events, (Events{"enter Visitor", "exit Visitor"}));
    EXPECT_EQ(visitorLog->events, (Events{"enter Zone", "exit Zone"}));
}

TEST_F(TriggerTest, TriggersPushNothing) {
    visitor->SetUseGravity(true);
    visitor->SetPosition({0.0f, 3.0f, 0.0f});
    // 60 steps of 0.02 s make the 1.2 s. The expected height is about -4.06, far below the zone,
    // and the 0.15 m tolerance covers stepping error of about g * 0.02 * 1.2 / 2 = 0.12 m.
    Step(60);
    // Free fall straight through the zone: y = 3 - g t² / 2 after 1.2 s.
    EXPECT_NEAR(visitor->transform().position().y, 3.0f - 0.5f * 9.81f * 1.2f * 1.2f, 0.15f);
}

TEST_F(TriggerTest, DeactivatingGivesNoExitAndReactivatingWhileInsideEntersAgain) {
    MoveVisitor(0.0f);
    ASSERT_EQ(zoneLog->events, Events{"enter Visitor"});

    // Switching the zone off drops the overlap silently. The visitor has not moved, so switching
    // it on again starts a new overlap, and both logs gain an enter with no exit between.
    zone->SetActive(false);
    Step(3);
    zone->SetActive(true);
    Step();
    EXPECT_EQ(zoneLog->events, (Events{"enter Visitor", "enter Visitor"}));
    EXPECT_EQ(visitorLog->events, (Events{"enter Zone", "enter Zone"}));

    visitor->gameObject().SetActive(false);
    Step(3);
    visitor->gameObject().SetActive(true);
    Step();
    EXPECT_EQ(zoneLog->events, (Events{"enter Visitor", "enter Visitor", "enter Visitor"}));
}

TEST_F(TriggerTest, DisablingTheTriggerColliderGivesNoExit) {
    MoveVisitor(0.0f);
    zone->GetComponent<BoxCollider>()->SetEnabled(false);
    Step();
    MoveVisitor(5.0f);
    EXPECT_EQ(zoneLog->events, Events{"enter Visitor"});
}

TEST_F(TriggerTest, StaticCollidersDoNotVisitStaticTriggers) {
    // The post overlaps the zone, but neither has a Rigidbody, so no message is due.
    GameObject& post = Object("Post", {0.5f, 0.0f, 0.0f});
    post.AddComponent<BoxCollider>();
    Step(2);
    EXPECT_TRUE(zoneLog->events.empty());
}

TEST_F(TriggerTest, ATriggerOnABodyMovesWithItAndIgnoresItsOwnBody) {
    GameObject* sensor = GameObject::Create("Sensor", &visitor->transform());
    auto* box = sensor->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({3.0f, 3.0f, 3.0f});
    EXPECT_EQ(box->attachedRigidbody(), visitor);
    GameObject& post = Object("Post", {0.0f, 0.0f, 10.0f});
    post.AddComponent<BoxCollider>();
    auto* postLog = post.AddComponent<TriggerLog>();
    Step(2);
    EXPECT_TRUE(visitorLog->events.empty());
    // The sensor's half size is 1.5 m, so from 8.5 it reaches z = 10, the centre of the post. The
    // jump from -5 passes over the zone without an enter, as the visitor's log shows below.
    MoveVisitor(8.5f);
    Step();
    EXPECT_EQ(postLog->events, Events{"enter Sensor"});
    // The body's object hears about its child trigger too.
    EXPECT_EQ(visitorLog->events, Events{"enter Post"});
}

}  // namespace
}  // namespace engine::test
