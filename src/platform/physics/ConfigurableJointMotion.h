#pragma once

namespace engine {

// Freedom of one joint axis.
enum class ConfigurableJointMotion {
    Locked,   // held at its rest value
    Limited,  // free within the joint's limit for that axis
    Free,
};

// Which drives turn the joint: the per-axis angular drives or the single slerp drive.
enum class RotationDriveMode {
    XYAndZ,
    Slerp,
};

// How a joint would snap bodies back after a large error; kept for game code (see README).
enum class JointProjectionMode {
    None,
    PositionAndRotation,
};

}  // namespace engine
