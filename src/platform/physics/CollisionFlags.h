#pragma once

namespace engine {

// Where a character controller touched something during its last Move.
enum class CollisionFlags : int {
    None = 0,
    Sides = 1,
    Above = 2,
    Below = 4,
};

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool HasFlag(CollisionFlags set, CollisionFlags flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

}  // namespace engine
