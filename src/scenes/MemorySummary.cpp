/*
 * Searches the active scene for the first object with a GarbageMemoryManager and copies its
 * counters; without one, the summary gets no "memory" key.
 */
#include "scenes/MemorySummary.h"

#include "ads/GarbageMemoryManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/device/MemoryCollector.h"

namespace scenes {

void AddMemoryToSummary(nlohmann::ordered_json& summary) {
    for (const auto& go : engine::SceneManager::GetActiveScene().objects()) {
        const auto* pacing = go->GetComponent<GarbageMemoryManager>();
        if (!pacing) continue;
        // The end value is measured at this call; the others were stored by the component.
        summary["memory"] = {{"heapAtStart", pacing->heapAtStart},
                             {"heapAtEnd", engine::GarbageCollector::GetTotalMemory()},
                             {"incrementalSteps", pacing->incrementalSteps},
                             {"fullCollections", pacing->fullCollections}};
        return;
    }
}

}  // namespace scenes
