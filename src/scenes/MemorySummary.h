#pragma once
// The "memory" section of the headless summary, when the active scene paces memory collection:
// the heap in use at the first frame and now, and how many paced steps and full collections ran.
#include <nlohmann/json.hpp>

namespace scenes {

void AddMemoryToSummary(nlohmann::ordered_json& summary);

}  // namespace scenes
