/*
 * Runs an engine frame by frame and checks which component callbacks happen, in what order and how
 * often. Recorder components append their id and the callback's name to one shared journal, which
 * the tests compare whole or filter through Only. Scene loads and Destroy calls take effect at the
 * end of a frame, so a test must tick the engine between the request and the check. The fixture
 * empties the journal and the scene registry before each test, as both outlive a single test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

using namespace engine;

namespace {

// Shared by the recorders of all tests here, so that objects built inside scene and prefab
// callbacks can report without the test holding them. Entries read "id.Callback"; the scene load
// test also adds lines of its own.
std::vector<std::string> journal;

struct Recorder : Component {
    std::string id;
    explicit Recorder(std::string i = "") : id(std::move(i)) {}
    void Awake() override { journal.push_back(id + ".Awake"); }
    void OnEnable() override { journal.push_back(id + ".OnEnable"); }
    void Start() override { journal.push_back(id + ".Start"); }
    void FixedUpdate() override { journal.push_back(id + ".FixedUpdate"); }
    void Update() override { journal.push_back(id + ".Update"); }
    void OnDisable() override { journal.push_back(id + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(id + ".OnDestroy"); }
};

// Asks for its own object's destruction in the middle of Awake, after logging it, so the request
// comes before the component could start.
struct SelfDestroying : Recorder {
    using Recorder::Recorder;
    void Awake() override {
        Recorder::Awake();
        Destroy(&gameObject());
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture's Engine is already built here and the previous test's is gone, so entries
        // written during that teardown are dropped too.
        journal.clear();
        SceneManager::ClearRegistry();
    }
    Engine engine;
};

// Keeps the entries that end in the suffix, in journal order. The dot matters: ".Update" picks
// "a.Update" but not "a.FixedUpdate", whose last seven characters are "dUpdate". The size test
// comes first because the subtraction would wrap round for a shorter entry.
std::vector<std::string> Only(const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& j : journal) {
        if (j.size() >= suffix.size() && j.compare(j.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(j);
    }
    return out;
}

}  // namespace

TEST_F(LifecycleTest, SceneLoadBuildsAllThenAwakesAllThenEnablesAllThenStartsBeforeUpdate) {
    SceneManager::Register(0, "First", [](Scene& s) {
        s.CreateGameObject("a")->AddComponent<Recorder>("a");
        journal.push_back("built a");
        s.CreateGameObject("b")->AddComponent<Recorder>("b");
        journal.push_back("built b");
    });
    ASSERT_TRUE(SceneManager::LoadScene("First"));
    engine.Tick(0.0);  // the load lands at the end of this frame
    std::vector<std::string> expected = {"built a", "built b", "a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable"};
    EXPECT_EQ(journal, expected);
    journal.clear();
    // A frame of 0.02 s gives one fixed step, hence one FixedUpdate per object, placed between
    // Start and Update.
    engine.Tick(0.02);
    expected = {"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update"};
    EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeAwakesAtOnce) {
    GameObject* o = GameObject::Create("o");
    // No tick follows: Awake and OnEnable have run by the time AddComponent returns.
    o->AddComponent<Recorder>("late");
    std::vector<std::string> expected = {"late.Awake", "late.OnEnable"};
    EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, ObjectDestroyedInAwakeGetsNoStartOrUpdates) {
    Instantiate(Prefab{"doomed", [](GameObject& root) { root.AddComponent<SelfDestroying>("d"); }});
    engine.RunFrames(5, 0.02);
    EXPECT_TRUE(Only(".Start").empty());
    EXPECT_TRUE(Only(".Update").empty());
    EXPECT_TRUE(Only(".FixedUpdate").empty());
    EXPECT_EQ(Only(".OnDestroy").size(), 1u);
}

TEST_F(LifecycleTest, RefReadsNullOnlyAfterTheEndOfFrameDestroy) {
    GameObject* o = GameObject::Create("target");
    Ref<Recorder> ref = o->AddComponent<Recorder>("r");
    Ref<GameObject> objectRef = o;
    Destroy(o);
    EXPECT_TRUE(ref);  // still there until the frame ends
    engine.Tick(0.016);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objectRef);
    EXPECT_TRUE(Only(".Update").empty()) << "destroyed objects stop receiving callbacks at once";
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenOnce) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    child->AddComponent<Recorder>("c");
    Ref<GameObject> childRef = child;
    // The child is marked twice in one frame, by itself and through its parent; OnDestroy must
    // still come once.
    Destroy(child);
    Destroy(parent);
    engine.Tick(0.016);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(Only(".OnDestroy").size(), 1u);
}

TEST_F(LifecycleTest, PersistentObjectSurvivesALoadWhileTheRestIsDestroyed) {
    SceneManager::Register(0, "A", [](Scene& s) { s.CreateGameObject("plain")->AddComponent<Recorder>("plain"); });
    SceneManager::Register(1, "B", [](Scene& s) { s.CreateGameObject("fresh"); });
    SceneManager::LoadScene("A");
    engine.Tick(0.016);
    GameObject* keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    Ref<GameObject> keeperRef = keeper;
    Ref<GameObject> plainRef = GameObject::Find("plain");
    // Without a live ref here, the later check that it reads null would prove nothing.
    ASSERT_TRUE(plainRef);
    SceneManager::LoadScene(1);
    engine.Tick(0.016);
    EXPECT_TRUE(keeperRef);
    EXPECT_FALSE(plainRef);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
    EXPECT_NE(GameObject::Find("fresh"), nullptr);
    // Only the plain object carries a Recorder, so this one entry is its own; keeper and fresh
    // leave no trace in the journal.
    EXPECT_EQ(Only(".OnDestroy").size(), 1u);
}

TEST_F(LifecycleTest, BackgroundLoadFinishesOnALaterFrameAndUnknownScenesAreRefused) {
    SceneManager::Register(3, "Later", [](Scene& s) { s.CreateGameObject("x"); });
    engine.Tick(0.016);
    AsyncOperation op = SceneManager::LoadSceneAsync("Later");
    op.SetAllowSceneActivation(false);
    engine.RunFrames(3, 0.016);
    EXPECT_FALSE(op.isDone());
    EXPECT_FLOAT_EQ(op.progress(), 0.9f) << "held at 0.9 until activation is allowed";
    op.SetAllowSceneActivation(true);
    // Allowing activation only lifts the hold; the scene changes during the next tick.
    EXPECT_NE(SceneManager::GetActiveScene().name(), "Later");
    engine.Tick(0.016);
    EXPECT_TRUE(op.isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Later");
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_FALSE(SceneManager::LoadScene(42));
}

TEST_F(LifecycleTest, DeactivationDisablesChildrenAndInactiveObjectsAwakeWhenActivated) {
    GameObject* parent = GameObject::Create("p");
    Instantiate(Prefab{"hidden", [](GameObject& root) {
                    root.AddComponent<Recorder>("h");
                    // Set inside the prefab's builder, before the new object is awakened, so the
                    // recorder gets neither Awake nor OnEnable until the activation further down.
                    root.SetActive(false);
                }},
                {}, {}, &parent->transform());
    EXPECT_TRUE(journal.empty());
    GameObject* hidden = GameObject::Find("hidden");
    EXPECT_EQ(hidden, nullptr) << "Find skips inactive objects";
    Transform* t = parent->transform().Find("hidden");
    ASSERT_NE(t, nullptr);
    t->gameObject().SetActive(true);
    std::vector<std::string> expected = {"h.Awake", "h.OnEnable"};
    EXPECT_EQ(journal, expected);
    journal.clear();
    parent->SetActive(false);
    // The child's own flag is still on; it is inactive through its parent, and that alone brings
    // OnDisable.
    EXPECT_FALSE(t->gameObject().activeInHierarchy());
    EXPECT_EQ(journal, std::vector<std::string>{"h.OnDisable"});
}

// Frames with nothing new to start must not forget components that could not start yet.
TEST_F(LifecycleTest, ComponentsThatCouldNotStartStartOnceEnabledOrActivated) {
    struct Case {
        const char* what;
        // hold puts the component in a state where it cannot start, and release undoes just that.
        // Both take the same three arguments so that each case can act on the one it needs.
        std::function<void(GameObject& parent, GameObject& child, Component& c)> hold, release;
    };
    const Case cases[] = {
        {"disabled component", [](GameObject&, GameObject&, Component& c) { c.SetEnabled(false); },
         [](GameObject&, GameObject&, Component& c) { c.SetEnabled(true); }},
        {"inactive object", [](GameObject&, GameObject& o, Component&) { o.SetActive(false); },
         [](GameObject&, GameObject& o, Component&) { o.SetActive(true); }},
        {"inactive parent", [](GameObject& p, GameObject&, Component&) { p.SetActive(false); },
         [](GameObject& p, GameObject&, Component&) { p.SetActive(true); }},
    };
    for (const Case& c : cases) {
        journal.clear();
        GameObject* parent = GameObject::Create("p");
        GameObject* child = GameObject::Create("c", &parent->transform());
        auto* recorder = child->AddComponent<Recorder>("r");
        c.hold(*parent, *child, *recorder);
        engine.RunFrames(3, 0.02);
        EXPECT_TRUE(Only(".Start").empty()) << c.what;
        c.release(*parent, *child, *recorder);
        engine.RunFrames(1, 0.02);
        EXPECT_EQ(Only(".Start"), std::vector<std::string>{"r.Start"}) << c.what;
        // Clears away this case's objects, so the next case sees Start entries from its own
        // recorder only.
        Destroy(parent);
        engine.RunFrames(1, 0.02);
    }
}

TEST_F(LifecycleTest, ExecutionOrderOverridesCreationOrder) {
    struct Late : Recorder {
        using Recorder::Recorder;
        int ExecutionOrder() const override { return 10; }
    };
    struct Early : Recorder {
        using Recorder::Recorder;
        int ExecutionOrder() const override { return -10; }
    };
    GameObject* o = GameObject::Create("o");
    // Added in the reverse of the expected order, so creation order alone would fail. The plain
    // Recorder keeps the default order, which falls between -10 and 10.
    o->AddComponent<Late>("late");
    o->AddComponent<Recorder>("mid");
    o->AddComponent<Early>("early");
    journal.clear();
    engine.Tick(0.02);
    std::vector<std::string> expected = {"early.FixedUpdate", "mid.FixedUpdate", "late.FixedUpdate"};
    EXPECT_EQ(Only(".FixedUpdate"), expected);
}

TEST_F(LifecycleTest, ThrowingCallbackIsLoggedAndOthersStillRun) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    LogCapture capture;
    GameObject* o = GameObject::Create("o");
    // The thrower is added first so that its exception comes before the recorder's Update in the
    // same frame.
    o->AddComponent<Thrower>();
    o->AddComponent<Recorder>("after");
    engine.Tick(0.016);
    EXPECT_EQ(capture.Count(LogLevel::Error, "boom"), 1u);
    EXPECT_EQ(Only(".Update").size(), 1u);
}
