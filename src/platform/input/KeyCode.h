#pragma once
// Keys and mouse buttons the game can poll. Names (KeyCodeName) are the enumerator names,
// which is also what input scripts use: "W", "Space", "LeftShift", "UpArrow", "Alpha1".
#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Space, Return, Escape, LeftShift, RightShift, LeftControl, Tab, Backspace,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Mouse0, Mouse1, Mouse2,  // left, right, middle button
    Count
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// "A", "Alpha0", "UpArrow", ...; "None" for values out of range.
std::string_view KeyCodeName(KeyCode key);
// Case-insensitive; also takes the digits "0".."9" and "Up"/"Down"/"Left"/"Right".
// Empty for unknown names and for "None".
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace engine
