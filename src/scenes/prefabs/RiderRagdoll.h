#pragma once
// The thrown-off rider: a body per major bone joined by drives, with an invisible copy of the
// skeleton tagged for the limbs to follow.
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

namespace TarvelScripts {
class MotoController;
}

namespace scenes {

// `bike` is the bike it leaves; with `meshes` it is drawn.
engine::Prefab RiderRagdollPrefab(engine::Ref<TarvelScripts::MotoController> bike, bool meshes);

}  // namespace scenes
