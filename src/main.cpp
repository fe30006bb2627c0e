#include "platform/app/GameApp.h"
#include "scenes/GameWiring.h"
#include "scenes/SceneRegistry.h"
#include "scenes/VehicleSummary.h"

int main(int argc, char** argv) {
    return engine::RunGame(argc, argv, {.registerScenes =
                                            [] {
                                                scenes::ConnectGameParts();
                                                scenes::RegisterAll();
                                            },
                                        .extendSummary = scenes::AddVehiclesToSummary});
}
