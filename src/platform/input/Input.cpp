/*
 * Queues fed events and turns them into the per-frame state that the getters read. Feed calls
 * append to the pending members; AdvanceFrame applies them in order and replaces the edges, deltas
 * and fed axes of the frame before. Keys must be applied before the axes are smoothed, because
 * smoothing reads the held keys. Everything sits in one static State without a lock, so feeding,
 * advancing and polling must not overlap across threads. Sensitivity, window size and the "seen"
 * flags change at once, without waiting for a frame.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Debug.h"

namespace engine {
namespace {

// Rates of the smoothed key axes ("Horizontal", "Vertical"), units per second.
constexpr float kAxisSensitivity = 3.0f;
// At 3 per second an axis takes a third of a second between 0 and 1: 0.05 a frame at 60 frames per
// second.
constexpr float kAxisGravity = 3.0f;

struct KeyEvent {
    KeyCode key;
    bool down;
};

struct TouchEvent {
    int fingerId;
    TouchPhase phase;
    glm::vec2 position;  // bottom-left origin
};

struct AxisFeed {
    std::string name;
    float value;
};

struct KeyAxis {
    std::string_view name;
    KeyCode negative, negativeAlt, positive, positiveAlt;
};
constexpr std::array<KeyAxis, 2> kKeyAxes = {{
    {"Horizontal", KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow},
    {"Vertical", KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow},
}};

struct State {
    // Applied state of the current frame.
    std::array<bool, kKeyCodeCount> held{};
    std::array<bool, kKeyCodeCount> down{};
    std::array<bool, kKeyCodeCount> up{};
    glm::vec2 mousePosition{0.0f};
    glm::vec2 mouseDelta{0.0f};
    std::vector<Touch> touches;
    std::vector<AxisFeed> axisFeed;
    std::array<float, kKeyAxes.size()> smoothed{};

    // Queued feed for the next frame.
    std::vector<KeyEvent> pendingKeys;
    std::vector<TouchEvent> pendingTouches;
    std::vector<AxisFeed> pendingAxes;
    glm::vec2 pendingDelta{0.0f};
    glm::vec2 pendingPosition{0.0f};
    bool hasPendingPosition = false;

    int screenWidth = 1280;
    int screenHeight = 720;
    float sensitivity = 0.1f;
    bool touchSeen = false;
    bool mouseSeen = false;
    std::set<std::string, std::less<>> warnedAxes;
};

State& S() {
    static State state;
    return state;
}

// Slot 0 stands for out-of-range codes. ApplyKeys never writes it, so polling such a key reads
// false instead of running past the arrays.
std::size_t Index(KeyCode key) {
    int i = static_cast<int>(key);
    return (i > 0 && i < kKeyCodeCount) ? static_cast<std::size_t>(i) : 0;
}

// Positions are flipped when fed: at height 720, y = 20 becomes 700, and a later resize does not
// move it.
glm::vec2 FlipY(float x, float y) { return {x, static_cast<float>(S().screenHeight) - y}; }

bool ValidButton(int button) { return button >= 0 && button <= 2; }
// Needs the mouse KeyCodes to be consecutive from Mouse0. Check ValidButton first, or the sum may
// name another key.
KeyCode MouseKey(int button) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button); }

float KeyAxisRaw(const KeyAxis& axis) {
    const State& s = S();
    // Either key of a side counts once and opposite sides cancel: D with the right arrow gives 1,
    // A with D gives 0.
    float value = 0.0f;
    if (s.held[Index(axis.positive)] || s.held[Index(axis.positiveAlt)]) value += 1.0f;
    if (s.held[Index(axis.negative)] || s.held[Index(axis.negativeAlt)]) value -= 1.0f;
    return value;
}

float FedAxis(std::string_view name) {
    float sum = 0.0f;
    for (const AxisFeed& feed : S().axisFeed) {
        if (feed.name == name) sum += feed.value;
    }
    return sum;
}

// Moves towards the raw value; a reversal snaps through 0 so steering feels direct.
float SmoothTowards(float current, float raw, float dt) {
    if (raw == 0.0f) {
        // Shrinks the size, then puts the sign back, so the value stops at 0: 0.2 with dt 0.1
        // would lose 0.3 and gives 0, not -0.1.
        float m = std::max(std::abs(current) - kAxisGravity * dt, 0.0f);
        return current >= 0.0f ? m : -m;
    }
    // From 0.8 with raw -1 and dt 0.1 the result is -0.3, not 0.5.
    if (current * raw < 0.0f) current = 0.0f;
    return std::clamp(current + raw * kAxisSensitivity * dt, -1.0f, 1.0f);
}

void ApplyKeys(State& s) {
    s.down.fill(false);
    s.up.fill(false);
    for (const KeyEvent& e : s.pendingKeys) {
        std::size_t i = Index(e.key);
        if (i == 0) continue;
        // Only changes of state count, so repeated downs for a held key raise no new edge. A tap
        // fed within one frame sets both down and up but leaves held false: GetKeyDown sees it,
        // GetKey does not.
        if (e.down && !s.held[i]) {
            s.held[i] = true;
            s.down[i] = true;
        } else if (!e.down && s.held[i]) {
            s.held[i] = false;
            s.up[i] = true;
        }
    }
    s.pendingKeys.clear();
}

void ApplyTouches(State& s) {
    // Must run before the new events are applied, or a touch that ends now would vanish before the
    // game saw it.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    for (const TouchEvent& e : s.pendingTouches) {
        auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
        if (e.phase == TouchPhase::Began) {
            Touch touch{e.fingerId, e.position, glm::vec2(0.0f), TouchPhase::Began};
            // A second Began for a listed finger restarts it in place, which keeps one entry per
            // fingerId.
            if (it != s.touches.end()) *it = touch;
            else s.touches.push_back(touch);
            continue;
        }
        if (it == s.touches.end()) continue;  // a finger we never saw go down
        // Several moves in one frame add up: x going from 10 to 15 to 25 gives a delta of 15.
        it->deltaPosition += e.position - it->position;
        it->position = e.position;
        if (e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary) {
            // A finger that lands and moves in one frame still reports Began. If it also lifts in
            // that frame, Ended overwrites Began.
            if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        } else {
            it->phase = e.phase;
        }
    }
    s.pendingTouches.clear();
}

}  // namespace

bool Input::GetKey(KeyCode key) { return S().held[Index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return S().down[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return S().up[Index(key)]; }

float Input::GetAxisRaw(std::string_view axis) {
    State& s = S();
    for (const KeyAxis& keyAxis : kKeyAxes) {
        if (keyAxis.name == axis) return std::clamp(KeyAxisRaw(keyAxis) + FedAxis(axis), -1.0f, 1.0f);
    }
    // Sensitivity scales the pointer motion but not the fed value: 40 pixels at 0.1 plus 2 fed
    // gives 6, with no clamp.
    if (axis == "Mouse X") return s.mouseDelta.x * s.sensitivity + FedAxis(axis);
    if (axis == "Mouse Y") return s.mouseDelta.y * s.sensitivity + FedAxis(axis);
    if (s.warnedAxes.insert(std::string(axis)).second) {
        Debug::LogWarning(fmt::format("Input axis \"{}\" is not set up", axis));
    }
    return 0.0f;
}

float Input::GetAxis(std::string_view axis) {
    for (std::size_t i = 0; i < kKeyAxes.size(); ++i) {
        // Fed values are added after smoothing, so they act at once and leave the stored smoothed
        // value alone.
        if (kKeyAxes[i].name == axis) return std::clamp(S().smoothed[i] + FedAxis(axis), -1.0f, 1.0f);
    }
    return GetAxisRaw(axis);
}

bool Input::GetMouseButton(int button) { return ValidButton(button) && GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && GetKeyUp(MouseKey(button)); }
glm::vec2 Input::mousePosition() { return S().mousePosition; }
glm::vec2 Input::mouseDelta() { return S().mouseDelta; }
bool Input::mousePresent() { return S().mouseSeen; }

bool Input::anyKey() {
    const auto& held = S().held;
    return std::any_of(held.begin(), held.end(), [](bool b) { return b; });
}
bool Input::anyKeyDown() {
    const auto& down = S().down;
    return std::any_of(down.begin(), down.end(), [](bool b) { return b; });
}

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
    const auto& touches = S().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) return {};
    return touches[static_cast<std::size_t>(index)];
}
bool Input::touchSupported() { return S().touchSeen; }

float Input::mouseSensitivity() { return S().sensitivity; }
void Input::SetMouseSensitivity(float unitsPerPixel) { S().sensitivity = unitsPerPixel; }

void Input::FeedKey(KeyCode key, bool down) {
    if (Index(key) == 0) return;
    S().pendingKeys.push_back({key, down});
}

void Input::FeedMouseMotion(float dx, float dy) {
    State& s = S();
    s.pendingDelta += glm::vec2(dx, -dy);
    s.mouseSeen = true;
}

void Input::FeedMouseButton(int button, bool down) {
    if (!ValidButton(button)) return;
    S().mouseSeen = true;
    FeedKey(MouseKey(button), down);
}

void Input::FeedPointerPosition(float x, float y) {
    State& s = S();
    s.pendingPosition = FlipY(x, y);
    s.hasPendingPosition = true;
    s.mouseSeen = true;
}

void Input::FeedTouch(int fingerId, TouchPhase phase, float x, float y) {
    State& s = S();
    s.touchSeen = true;
    s.pendingTouches.push_back({fingerId, phase, FlipY(x, y)});
}

void Input::FeedAxis(std::string_view axis, float value) { S().pendingAxes.push_back({std::string(axis), value}); }

void Input::SetScreenSize(int width, int height) {
    State& s = S();
    s.screenWidth = std::max(width, 1);
    s.screenHeight = std::max(height, 1);
}
int Input::screenWidth() { return S().screenWidth; }
int Input::screenHeight() { return S().screenHeight; }

void Input::AdvanceFrame(float unscaledDeltaTime) {
    State& s = S();
    ApplyKeys(s);
    ApplyTouches(s);
    s.mouseDelta = s.pendingDelta;
    s.pendingDelta = glm::vec2(0.0f);
    if (s.hasPendingPosition) s.mousePosition = s.pendingPosition;
    s.hasPendingPosition = false;
    // Replaces the last frame's fed values even when nothing was queued, so a fed axis drops out
    // unless it is fed again.
    s.axisFeed = std::move(s.pendingAxes);
    s.pendingAxes.clear();
    float dt = std::max(unscaledDeltaTime, 0.0f);
    for (std::size_t i = 0; i < kKeyAxes.size(); ++i) s.smoothed[i] = SmoothTowards(s.smoothed[i], KeyAxisRaw(kKeyAxes[i]), dt);
}

void Input::ReleaseAll() {
    State& s = S();
    for (int i = 1; i < kKeyCodeCount; ++i) {
        // Queued instead of cleared on the spot, so the next AdvanceFrame raises GetKeyUp for
        // these keys.
        if (s.held[static_cast<std::size_t>(i)]) s.pendingKeys.push_back({static_cast<KeyCode>(i), false});
    }
    for (const Touch& t : s.touches) {
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
            // The stored position is already flipped, so it goes straight into the queue;
            // FeedTouch would flip it a second time.
            s.pendingTouches.push_back({t.fingerId, TouchPhase::Canceled, t.position});
        }
    }
}

void Input::Reset() {
    State& s = S();
    // The window size is carried over because FlipY depends on it; sensitivity goes back to its
    // default.
    int w = s.screenWidth, h = s.screenHeight;
    s = State{};
    s.screenWidth = w;
    s.screenHeight = h;
}

}  // namespace engine
