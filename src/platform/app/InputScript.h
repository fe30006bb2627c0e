#pragma once
// Timed input for headless runs, read from a JSON list:
//   {"t": 1.0, "key": "W", "down": true}      press or release a key
//   {"t": 3.0, "axis": "Mouse X", "value": 4}  move an axis for one frame
//   {"t": 4.0, "click": "PlayButton"}          press and release the active button of that name
// `t` is seconds on the run's clock (frames × frame delta), which the time scale does not stop.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct InputScriptEntry {
    enum class Kind { Key, Axis, Click };
    double t = 0.0;
    Kind kind = Kind::Key;
    std::string name;  // key name, axis name or button object name
    bool down = false;
    float value = 0.0f;
};

struct InputScript {
    std::vector<InputScriptEntry> entries;  // sorted by time, stable

    // Parses a script. `isKnownKey` validates key names. On failure, returns false with a
    // reason naming the bad entry's index.
    static bool Parse(const std::string& text, const std::function<bool(const std::string&)>& isKnownKey,
                      InputScript& out, std::string& error);
    static bool Load(const std::filesystem::path& path, const std::function<bool(const std::string&)>& isKnownKey,
                     InputScript& out, std::string& error);
};

// Where script entries go: the app connects these to the input and UI systems.
struct InputScriptSink {
    std::function<void(const std::string& key, bool down)> key;
    std::function<void(const std::string& axis, float value)> axis;
    std::function<bool(const std::string& button)> click;  // false: no such active button
};

// Feeds due entries each frame.
class InputScriptPlayer {
public:
    InputScriptPlayer(InputScript script, InputScriptSink sink) : script_(std::move(script)), sink_(std::move(sink)) {}
    // Delivers every entry with t <= clock not yet delivered.
    void Advance(double clock);
    bool finished() const { return next_ >= script_.entries.size(); }

private:
    InputScript script_;
    InputScriptSink sink_;
    std::size_t next_ = 0;
};

}  // namespace engine
