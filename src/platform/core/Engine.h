#pragma once
// The frame loop. One Engine is current at a time; the static facades (Time, SceneManager,
// GameObject::Find, Application) act on it. Tests create their own and tick it by hand.
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace engine {

class Component;
class GameObject;
class Scene;
struct SceneEntry;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Instance();   // aborts with a clear message when no engine exists
    static Engine* Current();

    // Runs one frame that took `realDeltaSeconds` of real time.
    void Tick(double realDeltaSeconds);
    void RunFrames(int frames, double realDeltaSeconds);
    // Runs frames until `seconds` of real time have passed.
    void RunFor(double seconds, double realDeltaSeconds);

    template <class T, class... Args>
    T& AddModule(Args&&... args) {
        auto module = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *module;
        modules_.push_back(std::move(module));
        return ref;
    }
    template <class T>
    T* GetModule() const {
        for (const auto& m : modules_) {
            if (auto* t = dynamic_cast<T*>(m.get())) return t;
        }
        return nullptr;
    }

    TimeState& time() { return time_; }
    Scene& activeScene() { return *activeScene_; }
    Scene& persistentScene() { return *persistentScene_; }
    // The scene being built by a load, or the active one.
    Scene& creationScene() { return buildingScene_ ? *buildingScene_ : *activeScene_; }
    // The active scene, then the one of objects kept across loads.
    std::array<Scene*, 2> loadedScenes() const;

    // --- internals used by the core classes ---
    void RegisterComponent(Component* component);
    void BeginConstruction();
    void EndConstruction();
    bool constructing() const { return constructionDepth_ > 0; }
    void DeferAwake(Component* component) { pendingAwake_.push_back(component); }
    void RequestDestroy(GameObject* object);
    void RequestDestroy(Component* component);
    void RequestDestroy(GameObject* object, float delaySeconds);
    void MoveToPersistent(GameObject* root);
    void RequestLoad(const SceneEntry& entry, std::shared_ptr<AsyncOperationState> operation, bool background);

    // Routines and named calls.
    Coroutine StartRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component* owner);
    void StopRoutinesOfObject(const GameObject* object);
    void AddInvoke(Component& owner, std::string name, double delay, double repeat, std::function<void()> action);
    void CancelInvokes(const Component* owner, const std::string* name);
    bool HasInvoke(const Component* owner, const std::string* name) const;

    void NotifyObjectActiveChanged(GameObject& object);
    void BroadcastApplicationFocus(bool focused);
    void BroadcastApplicationPause(bool paused);

    // Bumped whenever a hierarchy's make-up may have changed (components added, enabled, disabled
    // or destroyed, objects activated, deactivated or re-parented), so code that caches what it
    // found under an object knows when to look again.
    unsigned long long structureVersion() const { return structureVersion_; }
    void StructureChanged() { ++structureVersion_; }
    // Bumped whenever what a pass tests before calling a component may have changed (started,
    // enabled, being destroyed, its object active in the hierarchy), so the passes know when the
    // answers they keep are stale. Shared by all engines: a component doesn't know its engine.
    static void RunStateChanged() { ++runStateVersion_; }
    // Changes whenever an object may have changed scenes: kept across loads, or a scene loaded.
    unsigned long long sceneMembershipVersion() const { return sceneMembershipVersion_; }

    // Wall time spent in fixed steps so far (FixedUpdate, physics, contacts, fixed-step routines),
    // for benchmarks and frame-time readouts.
    std::chrono::nanoseconds fixedStepTime() const { return fixedStepTime_; }

    // For tests: the number of live components.
    std::size_t componentCount() const { return components_.size(); }

private:
    struct InvokeEntry;
    struct PendingLoad;
    struct DelayedDestroy;

    // One component of a pass, with whether the pass would call it, so a pass over unchanged
    // components reads only its own list rather than each component and its object.
    struct PassEntry {
        Component* component;
        bool runnable = false;  // as of the list's syncedAt
    };
    // Components of one pass, in execution order then creation order. Entries of destroyed
    // components read null until the list is compacted outside a pass.
    struct PassList {
        std::vector<PassEntry> items;
        bool holes = false;
        unsigned long long syncedAt = ~0ull;  // run-state version the runnable flags hold for
    };

    void RunFixedSteps();
    void RunStarts();
    template <class Fn>
    void RunPass(PassList& list, Fn&& fn);
    void BeginPass();
    void EndPass();
    void AddToPasses(Component* component);
    static void InsertInOrder(PassList& list, Component* component);
    static void Compact(PassList& list);
    static void SyncRunnable(PassList& list);
    void RunRoutines(bool fixedPhase);
    void RunInvokes();
    void ProcessDestroys();
    void ProcessLoads();
    void DestroyObjectNow(GameObject* object);
    void LoadNow(const SceneEntry& entry);
    void UnregisterComponent(Component* component);
    void SortComponentsIfNeeded();
    void ForEachPassList(const std::function<void(PassList&)>& fn);

    TimeState time_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    Scene* buildingScene_ = nullptr;
    std::vector<std::unique_ptr<EngineModule>> modules_;

    std::vector<Component*> components_;   // sorted by execution order, then creation
    bool componentsDirty_ = false;
    unsigned long long nextSerial_ = 0;
    PassList starts_;        // not started yet
    PassList fixedUpdates_;  // types with their own FixedUpdate, Update, LateUpdate
    PassList updates_;
    PassList lateUpdates_;
    int passDepth_ = 0;
    unsigned long long structureVersion_ = 0;
    unsigned long long sceneMembershipVersion_ = 0;
    static inline unsigned long long runStateVersion_ = 0;
    unsigned long long startsScannedAt_ = ~0ull;  // structure version of the last scan that started nothing more
    std::chrono::nanoseconds fixedStepTime_{0};
    std::vector<Component*> joinNextPass_;  // added while a pass ran: it starts with the next one
    int constructionDepth_ = 0;
    std::vector<Component*> pendingAwake_;

    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<PendingLoad> pendingLoads_;

    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<InvokeEntry> invokes_;

    Engine* previous_ = nullptr;
};

}  // namespace engine
