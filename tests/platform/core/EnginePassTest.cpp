// The per-callback passes: who is visited, in which order, and edits made while a pass runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"

using namespace engine;

namespace {

std::vector<std::string> journal;

struct Logger : Component {
    std::string id;
    int order = 0;
    Logger(std::string i, int o = 0) : id(std::move(i)), order(o) {}
    int ExecutionOrder() const override { return order; }
    void Start() override { journal.push_back(id + ".Start"); }
    void Update() override { journal.push_back(id + ".Update"); }
};

// Update inherited from a base other than Component still counts as the type's own.
struct InheritsUpdate : Logger {
    using Logger::Logger;
};

class HidesUpdate : public Component {
    void Update() override { journal.push_back("hidden.Update"); }
};

// Starts only: no per-frame callbacks of its own.
struct StartOnly : Component {
    void Start() override { journal.push_back("startOnly.Start"); }
};

// In its first Update: adds a component that sorts before it, destroys a later one.
struct Editor : Logger {
    Component* victim = nullptr;
    bool done = false;
    using Logger::Logger;
    void Update() override {
        Logger::Update();
        if (done) return;
        done = true;
        gameObject().AddComponent<Logger>("added", -5);
        Destroy(victim);
    }
};

class EnginePassTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    Engine engine;
};

}  // namespace

TEST_F(EnginePassTest, InheritedHiddenAndStartOnlyCallbacksAllRun) {
    GameObject* o = GameObject::Create("o");
    o->AddComponent<InheritsUpdate>("inherited");
    o->AddComponent<HidesUpdate>();
    o->AddComponent<StartOnly>();
    engine.Tick(0.01);
    EXPECT_EQ(journal, (std::vector<std::string>{"inherited.Start", "startOnly.Start", "inherited.Update", "hidden.Update"}));
}

TEST_F(EnginePassTest, ComponentsAddedOrDestroyedDuringAPassAreSafeAndKeepTheOrder) {
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Logger>("first", -10);
    auto* editor = o->AddComponent<Editor>("editor", 0);
    editor->victim = o->AddComponent<Logger>("victim", 10);
    o->AddComponent<Logger>("last", 20);
    engine.Tick(0.01);
    // The added one waits for the next frame; the destroyed one gets nothing from the call on.
    EXPECT_EQ(journal, (std::vector<std::string>{"first.Start", "editor.Start", "victim.Start", "last.Start",
                                                 "first.Update", "editor.Update", "last.Update"}));
    journal.clear();
    engine.Tick(0.01);
    EXPECT_EQ(journal, (std::vector<std::string>{"added.Start", "first.Update", "added.Update", "editor.Update",
                                                 "last.Update"}));
}

TEST_F(EnginePassTest, ObjectsInstantiatedAndDestroyedEveryFrameLeaveNoStaleEntries) {
    GameObject* o = GameObject::Create("o");
    struct Churn : Component {
        GameObject* previous = nullptr;
        void Update() override {
            if (previous) Destroy(previous);
            previous = GameObject::Create("churn");
            previous->AddComponent<Logger>("churned", -1);
        }
    };
    o->AddComponent<Churn>();
    for (int i = 0; i < 50; ++i) engine.Tick(0.01);
    // Each churned logger runs before its maker on the frame after its creation, then goes.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "churned.Start"), 49);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "churned.Update"), 49);
    EXPECT_EQ(engine.componentCount(), 2u);
}

TEST_F(EnginePassTest, EnablingDisablingAndActivationDuringAPassReachTheRestOfItAndLaterFrames) {
    struct Toggler : Component {
        std::vector<std::function<void()>> perFrame;
        std::size_t frame = 0;
        void Update() override {
            if (frame < perFrame.size() && perFrame[frame]) perFrame[frame]();
            ++frame;
        }
    };
    GameObject* first = GameObject::Create("first");
    auto* toggler = first->AddComponent<Toggler>();
    GameObject* second = GameObject::Create("second");
    auto* b = second->AddComponent<Logger>("b", 10);
    GameObject* third = GameObject::Create("third");
    auto* c = third->AddComponent<Logger>("c", 20);
    c->SetEnabled(false);
    toggler->perFrame = {
        {},
        [&] { b->SetEnabled(false); c->SetEnabled(true); },  // c starts on the next frame
        {},
        [&] { b->SetEnabled(true); third->SetActive(false); },
        [&] { third->SetActive(true); },
        {},
    };
    const std::vector<std::vector<std::string>> expected = {
        {"b.Start", "b.Update"}, {}, {"c.Start", "c.Update"}, {"b.Update"}, {"b.Update", "c.Update"},
        {"b.Update", "c.Update"},
    };
    for (std::size_t f = 0; f < expected.size(); ++f) {
        journal.clear();
        engine.Tick(0.01);
        EXPECT_EQ(journal, expected[f]) << "frame " << f + 1;
    }
}
