#pragma once
// One byte each: a joint's six motions and its drive mode are read every step and sit together.

namespace engine {

// Freedom of one joint axis.
enum class ConfigurableJointMotion : unsigned char {
    Locked,   // held at its rest value
    Limited,  // free within the joint's limit for that axis
    Free,
};

// Which drives turn the joint: the per-axis angular drives or the single slerp drive.
enum class RotationDriveMode : unsigned char {
    XYAndZ,
    Slerp,
};

// How a joint would snap bodies back after a large error; kept for game code (see README).
enum class JointProjectionMode {
    None,
    PositionAndRotation,
};

}  // namespace engine
