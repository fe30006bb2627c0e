/*
 * Starts the game through the engine's runner with two hooks: one connects the game's parts and
 * registers the scenes, the other adds vehicle and memory data to the JSON summary.
 */
#include "platform/app/GameApp.h"
#include "scenes/GameWiring.h"
#include "scenes/MemorySummary.h"
#include "scenes/SceneRegistry.h"
#include "scenes/VehicleSummary.h"

int main(int argc, char** argv) {
    // The runner's result becomes the exit code of the process.
    return engine::RunGame(argc, argv, {.registerScenes =
                                            [] {
                                                scenes::ConnectGameParts();
                                                scenes::RegisterAll();
                                            },
                                        .extendSummary =
                                            [](nlohmann::ordered_json& summary) {
                                                scenes::AddVehiclesToSummary(summary);
                                                scenes::AddMemoryToSummary(summary);
                                            }});
}
