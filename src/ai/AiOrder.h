#pragma once
// Order of an AI vehicle's components within a phase: the tracker measures before the driver
// decides, the driver publishes in the after-update pass before the input bridge copies the
// outputs, so the bike's next physics steps use this frame's decision.
namespace OrvaneVehicleAi::AiOrder {

inline constexpr int kPathProgressTracker = -40;
inline constexpr int kContextSteering = -35;
inline constexpr int kTargetPursuit = -32;  // chooses the driver's mode before it decides
inline constexpr int kAIVehicleController = -30;
inline constexpr int kInputProvider = 30;
inline constexpr int kDemoVehicleController = 40;

}  // namespace OrvaneVehicleAi::AiOrder
