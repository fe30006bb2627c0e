/*
 * Walks the active scene's objects, turns each bike or demo car into a plain record, and writes
 * the records out as JSON. The records hold copies, not pointers, so they stay valid after the
 * scene changes, but they are a snapshot of the moment of the call.
 */
#include "scenes/VehicleSummary.h"

#include "ai/AIVehicleController.h"
#include "ai/DemoInputProvider.h"
#include "ai/DemoVehicleController.h"
#include "ai/PathProgressTracker.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Rigidbody.h"
#include "riding/MotoController.h"

namespace scenes {

namespace {

constexpr float kUprightCos = 0.5f;  // cos 60°

VehicleRecord Describe(const engine::GameObject& go, bool ai) {
    VehicleRecord r;
    r.name = go.name;
    r.ai = ai;
    r.active = go.activeInHierarchy();
    r.position = go.transform().position();
    if (const auto* body = go.GetComponent<engine::Rigidbody>()) r.speed = glm::length(body->velocity());
    // Without a tracker both optionals stay empty and end up as null in the JSON.
    if (const auto* tracker = go.GetComponent<OrvaneVehicleAi::PathProgressTracker>()) {
        r.laps = tracker->lapsCompleted;
        r.progress = tracker->progressDistance;
    }
    // The up axis has length 1, so its y is the cosine of the tilt: 45 degrees gives 0.71 and
    // passes, a bike on its side gives about 0 and fails.
    r.upright = go.transform().up().y >= kUprightCos;
    return r;
}

}  // namespace

std::vector<VehicleRecord> ActiveSceneVehicles() {
    std::vector<VehicleRecord> out;
    for (const auto& go : engine::SceneManager::GetActiveScene().objects()) {
        // Objects on their way out can still be in the list.
        if (go->IsDestroying()) continue;
        if (const auto* bike = go->GetComponent<TarvelScripts::MotoController>()) {
            out.push_back(Describe(*go, bike->IsAI));
        } else if (go->GetComponent<OrvaneVehicleAi::DemoVehicleController>()) {
            const auto* provider = go->GetComponent<OrvaneVehicleAi::DemoInputProvider>();
            // A car counts as AI only with both its input set to Ai and a driver component
            // present.
            const bool ai = provider && provider->inputType == OrvaneVehicleAi::DemoInputProvider::InputType::Ai &&
                            go->GetComponent<OrvaneVehicleAi::AIVehicleController>();
            out.push_back(Describe(*go, ai));
        }
    }
    return out;
}

nlohmann::ordered_json VehiclesJson(const std::vector<VehicleRecord>& vehicles) {
    // Starts as an array so that a scene without vehicles gives [] and not null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const VehicleRecord& v : vehicles) {
        nlohmann::ordered_json o;
        o["name"] = v.name;
        o["ai"] = v.ai;
        o["active"] = v.active;
        o["position"] = {v.position.x, v.position.y, v.position.z};
        o["speed"] = v.speed;
        // Null keeps "no tracker" apart from a tracked vehicle with 0 laps.
        o["laps"] = v.laps ? nlohmann::ordered_json(*v.laps) : nlohmann::ordered_json(nullptr);
        o["progress"] = v.progress ? nlohmann::ordered_json(*v.progress) : nlohmann::ordered_json(nullptr);
        o["upright"] = v.upright;
        list.push_back(std::move(o));
    }
    return list;
}

void AddVehiclesToSummary(nlohmann::ordered_json& summary) { summary["vehicles"] = VehiclesJson(ActiveSceneVehicles()); }

}  // namespace scenes
