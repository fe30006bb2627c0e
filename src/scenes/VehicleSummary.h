#pragma once
// The "vehicles" section of the headless summary: every bike and car of the active scene with
// who drives it, where it is, how fast it goes, its laps and path progress where it has a
// tracker, and whether it stands upright. Scenario tests read the same records.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace scenes {

struct VehicleRecord {
    std::string name;
    bool ai = false;         // driven by an AI driver
    bool active = false;     // active in the scene (AI riders wait inactive for their start)
    glm::vec3 position{0.0f};
    float speed = 0.0f;      // (m/s)
    std::optional<int> laps;             // completed laps, with a path tracker
    std::optional<float> progress;       // distance along its path (m), with a path tracker
    bool upright = false;    // the body's up axis within 60 degrees of vertical
};

std::vector<VehicleRecord> ActiveSceneVehicles();
nlohmann::ordered_json VehiclesJson(const std::vector<VehicleRecord>& vehicles);
// Adds "vehicles" to a headless summary.
void AddVehiclesToSummary(nlohmann::ordered_json& summary);

}  // namespace scenes
