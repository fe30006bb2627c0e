#pragma once
// The static world of the track scene "Arena": a closed circuit of about 690 m with barriers on
// both edges, kerbs in the corners, two table-top jumps on straights, a grandstand and a pit
// building, the AI riders' path along the centre line and the track's four ad boards.
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/SplineContainer.h"
#include "platform/render/Light.h"
#include "scenes/world/JumpRampShape.h"
#include "scenes/world/SplinePath.h"
#include "scenes/world/WorldPieces.h"
#include "scenes/world/WorldPose.h"

namespace engine {
class Scene;
}

namespace scenes {

struct ArenaWorld {
    engine::Ref<engine::GameObject> root;          // "ArenaWorld": every static piece is below it
    WorldPose start;                               // On the start line, facing the race direction
    engine::Ref<engine::Transform> startPoint;     // "BikeStartPos", standing at `start`
    std::vector<WorldPose> placeholderSpots;       // Six parked-bike spots behind the start line
    std::vector<WorldPose> aiGrid;                 // Four AI riders' starting spots ahead of the line
    WorldPose playerSpawn;                         // The on-foot player, behind the parked bikes
    engine::Ref<SplinePath> aiPath;                // "AIPath": closed spline on the centre line, in race direction
    std::shared_ptr<engine::SplineContainer> racingLine;  // Toward the inside of each bend, placed as "AIPath"
    float trackLength = 0.0f;                      // Length of the centre line (m)
    float trackWidth = 0.0f;                       // Paved width (m)
    float barrierOffset = 0.0f;                    // Centre line to the inner face of either barrier (m)
    std::vector<JumpRampPlacement> jumpRamps;      // The two jumps
    engine::Ref<engine::GameObject> adTrackRight1;  // "Im_trck_modright1", inactive
    engine::Ref<engine::GameObject> adTrackLeft1;   // "Im_trck_modleft1", inactive
    engine::Ref<engine::GameObject> adTrackLeft2;   // "Im_trck_modleft2", inactive
    engine::Ref<engine::GameObject> adTrackLeft3;   // "Im_trck_modleft3", inactive
    engine::Ref<engine::Light> sun;                // The scene's main light (shadows on)
};

// Builds the world into `scene` and sets the sky and fog. Ground, track and jumps are tagged
// "Ground"; everything is static and on the "Default" layer except the ad boards' triggers.
ArenaWorld BuildArenaWorld(engine::Scene& scene);

}  // namespace scenes
