/*
 * Checks component lookup by concrete type, base class and side interface, and that it keeps up
 * with destruction. Small empty types give one object several lookup paths, and a second object
 * with other components shows that an answer for one object is not reused for another.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/SceneManager.h"

using namespace engine;

namespace {

// Not a Component itself, so a lookup by this type has to find out at run time which component
// implements it.
struct Pressable {
    virtual ~Pressable() = default;
    int presses = 0;
};
struct Shape : Component {};
struct Box : Shape {};
struct Sphere : Shape {};
// The interface sits after Component, so reaching it moves the pointer.
struct PushButton : Component, Pressable {};
struct Plain : Component {};

class GetComponentTest : public ::testing::Test {
protected:
    void SetUp() override { SceneManager::ClearRegistry(); }
    Engine engine;
};

}  // namespace

// Lookups by the concrete type, a base and a side interface, asked twice so the second answer
// comes from what the first remembered, across objects whose components differ.
TEST_F(GetComponentTest, FindsByConcreteTypeBaseAndInterfaceAgainAndAgain) {
    GameObject* a = GameObject::Create("a");
    Plain* plain = a->AddComponent<Plain>();
    PushButton* button = a->AddComponent<PushButton>();
    Box* box = a->AddComponent<Box>();
    GameObject* b = GameObject::Create("b");
    Sphere* sphere = b->AddComponent<Sphere>();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(a->GetComponent<Plain>(), plain);
        EXPECT_EQ(a->GetComponent<Box>(), box);
        EXPECT_EQ(a->GetComponent<Shape>(), static_cast<Shape*>(box));
        // Misses are asked for twice as well: a remembered absence must stay null, and must not
        // spoil the hit for the same type on the other object.
        EXPECT_EQ(a->GetComponent<Sphere>(), nullptr);
        EXPECT_EQ(a->GetComponent<Pressable>(), static_cast<Pressable*>(button));
        EXPECT_EQ(b->GetComponent<Shape>(), static_cast<Shape*>(sphere));
        EXPECT_EQ(b->GetComponent<Box>(), nullptr);
        EXPECT_EQ(b->GetComponent<Pressable>(), nullptr);
        std::vector<Component*> all;
        a->GetComponents<Component>(all);
        EXPECT_EQ(all.size(), 3u);
    }
    // Writes through the interface pointer and reads through the button, which proves both refer
    // to the same object after the pointer adjustment.
    a->GetComponent<Pressable>()->presses++;
    EXPECT_EQ(button->presses, 1);
}

TEST_F(GetComponentTest, AComponentBeingDestroyedIsNoLongerFound) {
    GameObject* a = GameObject::Create("a");
    Box* box = a->AddComponent<Box>();
    ASSERT_EQ(a->GetComponent<Shape>(), static_cast<Shape*>(box));
    // No tick follows, so the lookup has to reject the box while it is only pending, even though
    // the same query has just succeeded.
    Destroy(box);
    EXPECT_EQ(a->GetComponent<Shape>(), nullptr);
    // The earlier null must not stick either: a newly added match is found at once.
    Sphere* sphere = a->AddComponent<Sphere>();
    EXPECT_EQ(a->GetComponent<Shape>(), static_cast<Shape*>(sphere));
}
