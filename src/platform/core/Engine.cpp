/*
 * Drives the frame loop: it advances the clocks, runs component callbacks, resumes routines, fires
 * delayed calls, then frees doomed objects and switches scenes. RegisterComponent puts components
 * into pass lists sorted by execution order. Passes walk these lists by index, so while passDepth_
 * is above zero entries are nulled instead of removed, and additions wait in joinNextPass_. Two
 * version counters save work: one guards the cached runnable flags, the other tells RunStarts when
 * to scan again. Callbacks only request destruction; ProcessDestroys carries it out.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <unordered_set>

#include <fmt/format.h>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/Guard.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace engine {

using detail::Guarded;

namespace {

// Engines nest: each remembers the one before it and puts it back on destruction, so they must be
// destroyed in reverse order of creation.
Engine* current = nullptr;

// Every callback into game code is guarded: an exception is logged and the frame goes on.

bool OwnerAlive(ObjectHandle handle) { return handle.alive(); }

}  // namespace

// The owner pointer may outlive its component, so ownerHandle is checked before it is followed.
// Cancelled entries stay in place until RunInvokes sweeps them.
struct Engine::InvokeEntry {
    Component* owner;
    ObjectHandle ownerHandle;
    std::string name;
    double due;
    double repeat;  // < 0: once
    // Frame in which the call was queued or last fired; it cannot fire again in that frame.
    long long stamp;
    std::function<void()> action;
    bool cancelled = false;
};

struct Engine::PendingLoad {
    SceneEntry entry;
    std::shared_ptr<AsyncOperationState> operation;
    long long requestedFrame;
    bool background;
};

// The object may be gone before the time comes, so object is used only while handle is alive.
struct Engine::DelayedDestroy {
    ObjectHandle handle;
    GameObject* object;
    double due;
};

Engine::Engine()
    : activeScene_(std::make_unique<Scene>("Untitled", -1)),
      persistentScene_(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      previous_(current) {
    current = this;
}

Engine::~Engine() {
    // Frames of suspended routines go while their owners still exist, since their locals may refer
    // to them.
    for (auto& r : routines_) {
        if (r->top) r->top.destroy();
    }
    routines_.clear();
    invokes_.clear();
    // Objects go before the modules they may still talk to on the way out.
    for (Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
        for (auto& o : scene->objects_) {
            for (auto& c : o->components_) {
                // Within a scene every OnDisable comes before the first OnDestroy, so the objects
                // are all still there when components shut down.
                if (c->enableNotified_) Guarded("OnDisable", [&] { c->OnDisable(); });
                c->enableNotified_ = false;
            }
        }
        for (auto& o : scene->objects_) {
            for (auto& c : o->components_) {
                if (c->awoken_) Guarded("OnDestroy", [&] { c->OnDestroy(); });
            }
        }
    }
    // These lists hold plain pointers, so they are emptied before the scenes free the components.
    components_.clear();
    joinNextPass_.clear();
    ForEachPassList([](PassList& list) { list.items.clear(); });
    activeScene_.reset();
    persistentScene_.reset();
    modules_.clear();
    current = previous_;
}

Engine& Engine::Instance() {
    // Running without an engine ends the process; code that may run without one uses Current() and
    // checks for null.
    if (!current) {
        std::fprintf(stderr, "fatal: no engine is running\n");
        std::abort();
    }
    return *current;
}

Engine* Engine::Current() { return current; }

std::array<Scene*, 2> Engine::loadedScenes() const { return {activeScene_.get(), persistentScene_.get()}; }

void Engine::RunFrames(int frames, double realDeltaSeconds) {
    for (int i = 0; i < frames; ++i) Tick(realDeltaSeconds);
}

void Engine::RunFor(double seconds, double realDeltaSeconds) {
    // The small margin keeps rounding from adding a frame: 1 second in steps of 0.1 should take 10
    // ticks even if the sum lands just below 1. The step must be positive for the loop to end.
    double end = time_.unscaledTime + seconds - 1e-9;
    while (time_.unscaledTime < end) Tick(realDeltaSeconds);
}

// Start comes before a component's first Update, routines and delayed calls run between Update and
// LateUpdate, and destroys and loads wait until after rendering.
void Engine::Tick(double realDeltaSeconds) {
    MainThreadQueue::Drain();
    time_.frameCount++;
    time_.unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
    time_.unscaledTime += realDeltaSeconds;
    // The limit applies after scaling and only to game time: a real step of 0.5 at scale 1 with a
    // maximum of 0.1 moves time by 0.1 but unscaledTime by 0.5.
    double scaled = std::min(realDeltaSeconds * time_.timeScale, static_cast<double>(time_.maximumDeltaTime));
    time_.deltaTime = static_cast<float>(scaled);
    time_.time += scaled;
    time_.fixedAccumulator += scaled;

    for (auto& m : modules_) Guarded("input", [&] { m->BeginFrame(); });
    RunFixedSteps();

    RunStarts();
    RunPass(updates_, [](Component* c) { Guarded("Update", [c] { c->Update(); }); });
    RunRoutines(false);
    RunInvokes();
    RunPass(lateUpdates_, [](Component* c) { Guarded("LateUpdate", [c] { c->LateUpdate(); }); });

    for (auto& m : modules_) Guarded("cameras", [&] { m->AfterLateUpdate(); });
    for (auto& m : modules_) Guarded("render", [&] { m->Render(); });

    ProcessDestroys();
    ProcessLoads();
    for (auto& m : modules_) Guarded("end of frame", [&] { m->EndFrame(); });
}

// Runs whole steps and carries the rest over: with a step of 0.02, an accumulator of 0.05 gives
// two steps and leaves 0.01. A short frame may run none.
void Engine::RunFixedSteps() {
    // A tiny tolerance keeps float step lengths from losing a step to rounding.
    while (time_.fixedAccumulator + 1e-7 >= time_.fixedDeltaTime) {
        const auto started = std::chrono::steady_clock::now();
        float dt = time_.fixedDeltaTime;
        time_.fixedAccumulator -= dt;
        time_.fixedTime += dt;
        time_.inFixedTimeStep = true;
        // Repeated in each step, so components enabled by an earlier step can start before their
        // FixedUpdate.
        RunStarts();
        RunPass(fixedUpdates_, [](Component* c) { Guarded("FixedUpdate", [c] { c->FixedUpdate(); }); });
        for (auto& m : modules_) Guarded("physics", [&] { m->FixedStep(dt); });
        // Raised before the routines run, because a fixed-step wait is ready only once the count
        // exceeds its stamp.
        time_.fixedStepCount++;
        RunRoutines(true);
        time_.inFixedTimeStep = false;
        fixedStepTime_ += std::chrono::steady_clock::now() - started;
    }
}

// Serves the focus and pause broadcasts, which walk components_; the pass lists keep their own
// order. The stable sort leaves equal orders in creation order.
void Engine::SortComponentsIfNeeded() {
    if (!componentsDirty_) return;
    std::stable_sort(components_.begin(), components_.end(),
                     [](const Component* a, const Component* b) { return a->executionOrder_ < b->executionOrder_; });
    componentsDirty_ = false;
}

namespace {
bool Runnable(const Component* c) {
    return c && c->enabled() && !c->IsDestroying() && c->gameObject().activeInHierarchy();
}
}  // namespace

void Engine::InsertInOrder(PassList& list, Component* component) {
    // True when a runs before b: the lower execution order wins, then the lower serial. Order 0
    // with serial 9 goes before order 5 with serial 2.
    auto later = [](const Component* a, const Component* b) {
        return a->executionOrder_ != b->executionOrder_ ? a->executionOrder_ < b->executionOrder_ : a->serial_ < b->serial_;
    };
    auto& items = list.items;
    // A component joining a pass has not started yet, so it is not runnable.
    const PassEntry entry{component, false};
    // Nearly always the newest of its order: appended.
    if (items.empty() || (items.back().component && later(items.back().component, component))) {
        items.push_back(entry);
        return;
    }
    // The search reads every component it probes, so null entries have to go first.
    Compact(list);
    auto at = std::upper_bound(items.begin(), items.end(), component,
                               [&](const Component* c, const PassEntry& e) { return later(c, e.component); });
    items.insert(at, entry);
}

// Moves entries, so it must not run while a pass is walking the list by index.
void Engine::Compact(PassList& list) {
    if (!list.holes) return;
    std::erase_if(list.items, [](const PassEntry& e) { return !e.component; });
    list.holes = false;
}

// Remembers each entry's answer for the current run-state version, so a pass in which nothing
// changes need not ask the components.
void Engine::SyncRunnable(PassList& list) {
    for (PassEntry& e : list.items) e.runnable = e.component && e.component->started_ && Runnable(e.component);
    list.syncedAt = runStateVersion_;
}

void Engine::ForEachPassList(const std::function<void(PassList&)>& fn) {
    for (PassList* list : {&starts_, &fixedUpdates_, &updates_, &lateUpdates_}) fn(*list);
}

void Engine::AddToPasses(Component* component) {
    // Every component waits here for its Start; the other lists take only those whose callback
    // bits are set.
    InsertInOrder(starts_, component);
    if (component->callbacks_ & detail::kFixedUpdate) InsertInOrder(fixedUpdates_, component);
    if (component->callbacks_ & detail::kUpdate) InsertInOrder(updates_, component);
    if (component->callbacks_ & detail::kLateUpdate) InsertInOrder(lateUpdates_, component);
}

// A pass sees the components that existed when it began; those added meanwhile join the next.
void Engine::BeginPass() {
    // Only the outermost pass lets new components in, as inserting during a nested one would shift
    // the entries the outer loop is indexing.
    if (passDepth_++ > 0) return;
    if (!joinNextPass_.empty()) {
        std::vector<Component*> joining;
        joining.swap(joinNextPass_);
        for (Component* c : joining) AddToPasses(c);
    }
}

void Engine::EndPass() {
    // Holes are kept until the outermost pass ends, for the same reason.
    if (--passDepth_ > 0) return;
    // Several times a frame: the lists directly, no callback made for it.
    for (PassList* list : {&starts_, &fixedUpdates_, &updates_, &lateUpdates_}) Compact(*list);
}

// The cached flag counts only while the version is unchanged. If the third component disables the
// fifth, the version moves on and the fifth is asked directly, so it is skipped in this same pass.
template <class Fn>
void Engine::RunPass(PassList& list, Fn&& fn) {
    BeginPass();
    if (list.syncedAt != runStateVersion_) SyncRunnable(list);
    // Indexed: the list does not move during a pass, entries of destroyed components go null.
    const std::size_t count = list.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        const PassEntry e = list.items[i];
        // A callback of this pass changed something: the rest of it asks each component.
        const bool runnable = list.syncedAt == runStateVersion_
                                  ? e.runnable
                                  : e.component && e.component->started_ && Runnable(e.component);
        if (runnable) fn(e.component);
    }
    EndPass();
}

void Engine::RunStarts() {
    // Whatever could make a component ready to start (added, awoken, enabled, activated) changes
    // the structure version: an unchanged one means the last scan left nothing to do.
    if (startsScannedAt_ == structureVersion_) return;
    // Taken before any Start runs, so changes made by a Start show up in the comparison at the
    // end.
    const unsigned long long version = structureVersion_;
    BeginPass();
    const std::size_t count = starts_.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = starts_.items[i].component;
        if (c && !c->started_ && c->awoken_ && Runnable(c)) {
            // Set before the call, so a Start that throws is not tried again and a nested scan
            // cannot start the component twice.
            c->started_ = true;
            // started_ is part of the runnable test, so the cached flags must be renewed for the
            // component to get its Update in this frame.
            RunStateChanged();
            // Done with this list. Components that are not runnable yet keep their entry for a
            // later scan.
            starts_.items[i] = {nullptr};
            starts_.holes = true;
            Guarded("Start", [c] { c->Start(); });
        }
    }
    EndPass();
    // Starts that added or enabled something leave a changed version, so the next pass looks again.
    if (structureVersion_ == version) startsScannedAt_ = version;
}

void Engine::RegisterComponent(Component* component) {
    component->executionOrder_ = component->ExecutionOrder();
    component->serial_ = nextSerial_++;
    // Only a newcomer with a lower order than the last one breaks the sorting: adding 0 after 5
    // marks the list, adding 5 after 0 does not.
    if (!components_.empty() && components_.back()->executionOrder_ > component->executionOrder_) {
        componentsDirty_ = true;
    }
    components_.push_back(component);
    // Joining now would move entries under the running loop; BeginPass takes it in when the next
    // outermost pass begins.
    if (passDepth_ > 0) joinNextPass_.push_back(component);
    else AddToPasses(component);
}

// Must run before the component is freed, as these lists hold plain pointers to it.
void Engine::UnregisterComponent(Component* component) {
    std::erase(components_, component);
    std::erase(joinNextPass_, component);
    const bool inPass = passDepth_ > 0;
    ForEachPassList([&](PassList& list) {
        auto it = std::find_if(list.items.begin(), list.items.end(), [component](const PassEntry& e) { return e.component == component; });
        if (it == list.items.end()) return;
        // In a pass the entry is only nulled, so the indexes of the loops under way stay right.
        if (inPass) {
            *it = {nullptr};
            list.holes = true;
        } else {
            list.items.erase(it);
        }
    });
}

void Engine::BeginConstruction() { ++constructionDepth_; }

void Engine::EndConstruction() {
    // Constructions nest, and only the outermost end delivers the callbacks.
    if (--constructionDepth_ > 0) return;
    std::vector<Component*> pending;
    // Swapped out first, so components queued by the callbacks below do not alter the list being
    // walked.
    pending.swap(pendingAwake_);
    if (!pending.empty()) StructureChanged();  // awoken components may start
    for (Component* c : pending) {
        if (!c->awoken_ && !c->IsDestroying() && c->gameObject_->activeInHierarchy_) {
            c->awoken_ = true;
            Guarded("Awake", [c] { c->Awake(); });
        }
    }
    // A second loop, so the whole batch has had its Awake before the first OnEnable. The state is
    // checked again because an Awake may have disabled or destroyed a component of the batch.
    for (Component* c : pending) {
        if (c->awoken_ && !c->enableNotified_ && c->enabled_ && !c->IsDestroying() &&
            c->gameObject_->activeInHierarchy_) {
            c->enableNotified_ = true;
            Guarded("OnEnable", [c] { c->OnEnable(); });
        }
    }
}

namespace {
// Lists a parent before its children, including the object itself.
void MarkTree(GameObject* object, std::vector<GameObject*>& out) {
    out.push_back(object);
    for (Transform* child : object->transform().children()) MarkTree(&child->gameObject(), out);
}
}  // namespace

void Engine::RequestDestroy(GameObject* object) {
    if (!object || object->IsDestroying()) return;
    StructureChanged();
    RunStateChanged();
    std::vector<GameObject*> tree;
    MarkTree(object, tree);
    // The whole tree is marked at once, so its components stop being runnable right away, though
    // the memory stays until ProcessDestroys. Only the top object is queued; the tree is walked
    // again there.
    for (GameObject* o : tree) {
        o->MarkDestroying();
        for (auto& c : o->components_) c->MarkDestroying();
        StopRoutinesOfObject(o);
    }
    destroyQueue_.push_back(object);
}

void Engine::RequestDestroy(Component* component) {
    if (!component || component->IsDestroying()) return;
    StructureChanged();
    RunStateChanged();
    component->MarkDestroying();
    StopRoutines(component);
    componentDestroyQueue_.push_back(component);
}

void Engine::RequestDestroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    // No delay means an ordinary request. Otherwise the wait runs on scaled time, so it stands
    // still while timeScale is 0.
    if (delaySeconds <= 0.0f) {
        RequestDestroy(object);
        return;
    }
    delayedDestroys_.push_back({object->Handle(), object, time_.time + delaySeconds});
}

void Engine::DestroyObjectNow(GameObject* object) {
    // Callbacks first, children after their parent, as the frame's last act.
    for (auto& c : object->components_) {
        if (c->enableNotified_) {
            // Cleared before the call, so a child reached twice, by its own request and through
            // its parent, gets OnDisable once.
            c->enableNotified_ = false;
            Guarded("OnDisable", [&] { c->OnDisable(); });
        }
    }
    for (auto& c : object->components_) {
        if (c->awoken_) Guarded("OnDestroy", [&] { c->OnDestroy(); });
        c->awoken_ = false;  // OnDestroy is delivered once
    }
    // A copy, since callbacks further down may change the parent's child list.
    std::vector<Transform*> children = object->transform().children();
    for (Transform* child : children) DestroyObjectNow(&child->gameObject());
}

void Engine::ProcessDestroys() {
    for (auto& d : delayedDestroys_) {
        if (OwnerAlive(d.handle) && time_.time >= d.due) {
            RequestDestroy(d.object);
            // Emptied so that the sweep below drops this entry along with those whose object has
            // already gone.
            d.handle = {};
        }
    }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !OwnerAlive(d.handle); });

    // OnDisable and OnDestroy may request more destruction, so rounds repeat until both queues
    // stay empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        StructureChanged();
        std::vector<Component*> doomedComponents;
        // Requests made by the callbacks land in the emptied queue and wait for the next round.
        doomedComponents.swap(componentDestroyQueue_);
        for (Component* c : doomedComponents) {
            if (c->enableNotified_) {
                c->enableNotified_ = false;
                Guarded("OnDisable", [&] { c->OnDisable(); });
            }
            if (c->awoken_) Guarded("OnDestroy", [&] { c->OnDestroy(); });
            c->awoken_ = false;
        }
        // Freeing starts only after all callbacks of this batch, so doomed components can still
        // reach one another in them.
        for (Component* c : doomedComponents) {
            UnregisterComponent(c);
            auto& list = c->gameObject_->components_;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }

        std::vector<GameObject*> roots;
        roots.swap(destroyQueue_);
        std::vector<GameObject*> doomed;
        for (GameObject* root : roots) {
            DestroyObjectNow(root);
            // Collected after the callbacks, so children attached to this root by its own
            // callbacks are included.
            MarkTree(root, doomed);
        }
        // A child destroyed on its own and with its parent appears twice.
        std::unordered_set<GameObject*> unique(doomed.begin(), doomed.end());
        // Gathered into one set so each list is swept once, instead of being searched for every
        // component.
        std::unordered_set<Component*> doomedParts;
        for (GameObject* o : unique) {
            for (auto& c : o->components_) doomedParts.insert(c.get());
        }
        std::erase_if(components_, [&](Component* c) { return doomedParts.contains(c); });
        std::erase_if(joinNextPass_, [&](Component* c) { return doomedParts.contains(c); });
        ForEachPassList([&](PassList& list) {
            for (PassEntry& e : list.items) {
                if (e.component && doomedParts.contains(e.component)) {
                    e = {nullptr};
                    list.holes = true;
                }
            }
            if (passDepth_ == 0) Compact(list);
        });
        // Links to surviving parents are cut, then links among the doomed, so no transform points
        // at freed memory while the objects go in any order.
        for (GameObject* root : roots) root->transform().DetachFromParent();
        for (GameObject* o : unique) o->transform().children_.clear();
        for (Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
            // The scene owns its objects, so this erase is what frees them and their components.
            std::erase_if(scene->objects_, [&](const std::unique_ptr<GameObject>& p) { return unique.contains(p.get()); });
        }
    }
}

void Engine::MoveToPersistent(GameObject* object) {
    if (!object || object->IsDestroying()) return;
    // The whole tree moves, even when a child was passed in, so parent and children stay in one
    // scene.
    GameObject* root = &object->transform().root()->gameObject();
    if (root->scene_ == persistentScene_.get()) return;
    ++sceneMembershipVersion_;
    std::vector<GameObject*> tree;
    MarkTree(root, tree);
    for (GameObject* o : tree) {
        auto& from = o->scene_->objects_;
        auto it = std::find_if(from.begin(), from.end(), [o](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
        if (it == from.end()) continue;
        // Only ownership moves; the object keeps its address, so plain pointers to it stay valid.
        persistentScene_->objects_.push_back(std::move(*it));
        from.erase(it);
        o->scene_ = persistentScene_.get();
    }
}

void Engine::RequestLoad(const SceneEntry& entry, std::shared_ptr<AsyncOperationState> operation, bool background) {
    pendingLoads_.push_back({entry, std::move(operation), time_.frameCount, background});
}

void Engine::ProcessLoads() {
    if (pendingLoads_.empty()) return;
    std::vector<PendingLoad> ready;
    std::vector<PendingLoad> waiting;
    for (auto& load : pendingLoads_) {
        // A background load asked for in frame 10 waits for frame 11; other loads run at the next
        // call.
        bool due = !load.background || time_.frameCount > load.requestedFrame;
        // Progress rests at 0.9 and the load stays queued until the caller allows activation.
        if (due && load.operation && !load.operation->allowSceneActivation) {
            load.operation->progress = 0.9f;
            due = false;
        }
        if (due) ready.push_back(std::move(load));
        else waiting.push_back(std::move(load));
    }
    // Stored before loading begins, so loads requested by the new scene's callbacks wait for a
    // later call instead of running inside this one.
    pendingLoads_ = std::move(waiting);
    for (auto& load : ready) {
        LoadNow(load.entry);
        if (load.operation) {
            // Marked done only after the load, so a routine waiting on the operation resumes with
            // the new scene in place.
            load.operation->progress = 1.0f;
            load.operation->isDone = true;
        }
    }
}

void Engine::LoadNow(const SceneEntry& entry) {
    // Everything of the old scene goes, with its callbacks, before the new one is built.
    std::vector<GameObject*> roots = activeScene_->GetRootGameObjects();
    // Only roots of the active scene are requested; objects moved to the persistent scene survive.
    for (GameObject* root : roots) RequestDestroy(root);
    ProcessDestroys();
    ++sceneMembershipVersion_;
    activeScene_ = std::make_unique<Scene>(entry.name, entry.buildIndex);

    // Holds Awake and OnEnable back until EndConstruction, so they see the finished scene.
    BeginConstruction();
    buildingScene_ = activeScene_.get();
    Guarded("scene build", [&] { entry.build(*activeScene_); });
    buildingScene_ = nullptr;
    EndConstruction();

    // Modules hear of the scene before the listeners of sceneLoaded do.
    for (auto& m : modules_) Guarded("scene loaded", [&] { m->OnSceneLoaded(*activeScene_); });
    SceneManager::sceneLoaded().Invoke(*activeScene_);
}

Coroutine Engine::StartRoutine(Component& owner, Routine routine) {
    // From here the frame belongs to the engine, so each path must destroy it or store it in
    // routines_.
    RoutineHandle handle = routine.Release();
    if (!handle) return {};
    if (owner.IsDestroying() || !owner.gameObject().activeInHierarchy()) {
        Debug::LogWarning(fmt::format("Routine couldn't be started because '{}' is inactive", owner.name()));
        handle.destroy();
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->top = handle;
    // top is the frame to destroy and leaf the one to resume; they start out the same.
    state->leaf = handle;
    state->owner = &owner;
    state->ownerHandle = owner.Handle();
    handle.promise().state = state.get();
    handle.resume();
    Coroutine result(state);
    // A body that ended without waiting is freed at once and never listed.
    if (state->done) {
        handle.destroy();
        state->top = {};
    } else {
        routines_.push_back(std::move(state));
    }
    return result;
}

void Engine::StopRoutines(const Component* owner) {
    for (auto& r : routines_) {
        // Flagging instead of destroying lets a routine stop its own owner's routines while it is
        // running.
        if (r->owner == owner) r->stopped = true;
    }
}

void Engine::StopRoutinesOfObject(const GameObject* object) {
    for (auto& r : routines_) {
        if (OwnerAlive(r->ownerHandle) && &r->owner->gameObject() == object) r->stopped = true;
    }
}

void Engine::RunRoutines(bool fixedPhase) {
    using Kind = RoutineWait::Kind;
    // Routines started by a resumed body are added past this count and wait for the next run. The
    // states live on the heap, so r stays valid when the vector grows.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState* r = routines_[i].get();
        if (r->stopped || r->done) continue;
        if (!OwnerAlive(r->ownerHandle) || r->owner->IsDestroying()) {
            r->stopped = true;
            continue;
        }
        const RoutineWait& w = r->wait;
        // A wait stamped in frame 10 is ready in frame 11 at the earliest. Fixed-step waits
        // compare the stamp with the step count instead.
        bool laterFrame = time_.frameCount > w.stamp;
        bool ready = false;
        if (fixedPhase) {
            ready = w.kind == Kind::FixedStep && time_.fixedStepCount > w.stamp;
        } else {
            switch (w.kind) {
                case Kind::None:
                case Kind::NextFrame: ready = laterFrame; break;
                case Kind::ScaledSeconds: ready = laterFrame && time_.time >= w.until; break;
                case Kind::RealSeconds: ready = laterFrame && time_.unscaledTime >= w.until; break;
                case Kind::FixedStep: ready = false; break;
                case Kind::Predicate: {
                    // Stays false if the predicate throws, so the routine goes on waiting and asks
                    // again next frame.
                    bool value = false;
                    Guarded("routine wait", [&] { value = w.predicate(); });
                    ready = laterFrame && value;
                    break;
                }
                // Needs no later frame; a missing operation counts as finished.
                case Kind::Async: ready = !w.operation || w.operation->isDone; break;
            }
        }
        if (!ready) continue;
        // Cleared before resuming, because the body may set its next wait during the call.
        r->wait = {};
        r->leaf.resume();
    }
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& r) {
        if (!(r->done || r->stopped)) return false;
        if (r->top) r->top.destroy();
        r->top = {};
        // Set for stopped routines too, so a Coroutine still sharing this state sees that it has
        // ended.
        r->done = true;
        return true;
    });
}

void Engine::AddInvoke(Component& owner, std::string name, double delay, double repeat, std::function<void()> action) {
    // A negative delay counts as 0: asked at time 10, a delay of 2 is due at 12 and one of -3 at
    // 10.
    invokes_.push_back({&owner, owner.Handle(), std::move(name), time_.time + std::max(0.0, delay), repeat,
                        time_.frameCount, std::move(action)});
}

void Engine::CancelInvokes(const Component* owner, const std::string* name) {
    for (auto& e : invokes_) {
        // Entries are only flagged, as this may be called from an action while RunInvokes is
        // walking the list.
        if (e.owner == owner && (!name || e.name == *name)) e.cancelled = true;
    }
}

bool Engine::HasInvoke(const Component* owner, const std::string* name) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) {
        return !e.cancelled && e.owner == owner && OwnerAlive(e.ownerHandle) && (!name || e.name == *name);
    });
}

void Engine::RunInvokes() {
    // Calls queued by an action lie past this count and are left for a later run.
    const std::size_t count = invokes_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (invokes_[i].cancelled) continue;
        if (!OwnerAlive(invokes_[i].ownerHandle) || invokes_[i].owner->IsDestroying()) {
            invokes_[i].cancelled = true;
            continue;
        }
        // A call never fires in the frame that queued it, even with no delay, and a repeating one
        // fires at most once a frame.
        if (time_.frameCount <= invokes_[i].stamp || time_.time < invokes_[i].due) continue;
        // The entry may move while it runs: new invokes can be added by the action.
        std::function<void()> action = invokes_[i].action;
        std::string what = invokes_[i].name;
        if (invokes_[i].repeat < 0.0) {
            // Flagged before the action runs, so IsInvoking is already false inside it unless it
            // queues the name again.
            invokes_[i].cancelled = true;
        } else {
            // Counts from the due time, not from now: due at 1.0 with a rate of 0.5 and run at
            // 1.2, it is next due at 1.5. The minimum keeps a rate of 0 moving forward.
            invokes_[i].due += std::max(invokes_[i].repeat, 1e-6);
            invokes_[i].stamp = time_.frameCount;
        }
        Guarded(what.c_str(), action);
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

void Engine::NotifyObjectActiveChanged(GameObject& object) {
    for (auto& m : modules_) Guarded("activation", [&] { m->OnObjectActiveChanged(object); });
}

void Engine::BroadcastApplicationFocus(bool focused) {
    SortComponentsIfNeeded();
    // Walks a copy, since a callback may add components and move the original. Each one is asked
    // again just before its call, so one disabled by an earlier callback is skipped.
    std::vector<Component*> local(components_.begin(), components_.end());
    for (Component* c : local) {
        if (c->isActiveAndEnabled() && c->awoken_) Guarded("OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
    }
}

void Engine::BroadcastApplicationPause(bool paused) {
    SortComponentsIfNeeded();
    std::vector<Component*> local(components_.begin(), components_.end());
    for (Component* c : local) {
        // Components that have not had their Awake are passed over.
        if (c->isActiveAndEnabled() && c->awoken_) Guarded("OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
}

}  // namespace engine
