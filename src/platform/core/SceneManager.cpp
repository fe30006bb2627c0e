/*
 * Keeps a process-wide table of scene entries, ordered by build index, and turns a load by name or
 * index into a request to the engine. Each load method looks its entry up with Find and passes the
 * result, null on a miss, to one shared helper that either logs an error or hands the entry to
 * Engine. The asynchronous forms also pass along the state of the operation they return.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace engine {

namespace {
// Built on first call, so scenes can be registered while other source files are still initialising
// their statics.
std::vector<SceneEntry>& Registry() {
    static std::vector<SceneEntry> registry;
    return registry;
}
}  // namespace

void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder) {
    auto& r = Registry();
    // Either key clashing removes the old entry, so one call can drop two: with (0, A) and (1, B)
    // present, registering (0, B) leaves that entry alone.
    std::erase_if(r, [&](const SceneEntry& e) { return e.buildIndex == buildIndex || e.name == name; });
    r.push_back({buildIndex, std::move(name), std::move(builder)});
    std::sort(r.begin(), r.end(), [](const SceneEntry& a, const SceneEntry& b) { return a.buildIndex < b.buildIndex; });
}

void SceneManager::ClearRegistry() { Registry().clear(); }

// The pointer reaches into the registry's vector, so a later Register or ClearRegistry may leave
// it dangling.
const SceneEntry* SceneManager::Find(std::string_view name) {
    for (const auto& e : Registry()) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

const SceneEntry* SceneManager::Find(int buildIndex) {
    for (const auto& e : Registry()) {
        if (e.buildIndex == buildIndex) return &e;
    }
    return nullptr;
}

const std::vector<SceneEntry>& SceneManager::Registered() { return Registry(); }

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Registry().size()); }

namespace {
bool Request(const SceneEntry* entry, const std::string& what, std::shared_ptr<AsyncOperationState> op, bool background) {
    if (!entry) {
        Debug::LogError(fmt::format("Scene {} couldn't be loaded because it is not registered", what));
        return false;
    }
    Engine::Instance().RequestLoad(*entry, std::move(op), background);
    return true;
}
}  // namespace

bool SceneManager::LoadScene(std::string_view name) {
    return Request(Find(name), fmt::format("'{}'", name), nullptr, false);
}

bool SceneManager::LoadScene(int buildIndex) {
    return Request(Find(buildIndex), fmt::format("with build index {}", buildIndex), nullptr, false);
}

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name) {
    AsyncOperation op;
    // A refused request never reaches the engine, so the operation is finished here for callers
    // that wait on it.
    if (!Request(Find(name), fmt::format("'{}'", name), op.state(), true)) op.state()->isDone = true;
    return op;
}

AsyncOperation SceneManager::LoadSceneAsync(int buildIndex) {
    AsyncOperation op;
    if (!Request(Find(buildIndex), fmt::format("with build index {}", buildIndex), op.state(), true)) {
        op.state()->isDone = true;
    }
    return op;
}

Scene& SceneManager::GetActiveScene() { return Engine::Instance().activeScene(); }

Event<Scene&>& SceneManager::sceneLoaded() {
    static Event<Scene&> event;
    return event;
}

}  // namespace engine
