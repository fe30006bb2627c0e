#pragma once
// Scenes are registered once by build index and name with a builder function, then loaded
// by either. A load replaces the active scene at the end of the frame; a background load
// finishes a frame or more later and reports progress.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Routine.h"

namespace engine {

class Scene;

using SceneBuilder = std::function<void(Scene&)>;

struct SceneEntry {
    int buildIndex;
    std::string name;
    SceneBuilder build;
};

class SceneManager {
public:
    static void Register(int buildIndex, std::string name, SceneBuilder builder);
    static void ClearRegistry();
    static const SceneEntry* Find(std::string_view name);
    static const SceneEntry* Find(int buildIndex);
    static const std::vector<SceneEntry>& Registered();
    static int sceneCountInBuildSettings();

    // Unknown names and indices log an error and change nothing; they return false.
    static bool LoadScene(std::string_view name);
    static bool LoadScene(int buildIndex);
    static AsyncOperation LoadSceneAsync(std::string_view name);
    static AsyncOperation LoadSceneAsync(int buildIndex);

    static Scene& GetActiveScene();

    // Raised after a scene's objects have had Awake and OnEnable.
    static Event<Scene&>& sceneLoaded();
};

}  // namespace engine
