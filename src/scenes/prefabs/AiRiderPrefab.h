#pragma once
// A track AI rider: the player's bike with `IsAI`, an AI driver in path-follow along `path`, a
// progress tracker counting its laps and the input bridge that writes the bike's inputs. Its
// sensors see other bikes, and context steering moves its aim beside the line to pass them;
// the track's barriers are left to the line.
#include <memory>
#include <string>

#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/SplineContainer.h"
#include "platform/render/Color.h"

namespace scenes {

struct AiRiderOptions {
    std::string name = "AiRider";
    std::shared_ptr<engine::SplineContainer> path;  // The line to ride (shared by the riders)
    int laps = 3;                     // Laps of the race
    float passingWidth = 8.0f;        // Room the rider may take beside its line to pass another bike (m)
    float cornerSpeed = 9.0f;         // Corners slow the rider above this (m/s)
    engine::Ref<engine::Transform> finishSpot;  // Where the rider pulls over after its laps; none: it stops on its line
    bool rider = true;                // seat the rider
    bool visuals = true;              // build the meshes
    engine::Color paint{0.85f, 0.12f, 0.10f};  // the bike's colour, so riders tell apart
};

engine::Prefab MakeAiRiderPrefab(const AiRiderOptions& options);

}  // namespace scenes
