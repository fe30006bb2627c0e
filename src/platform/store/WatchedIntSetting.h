#pragma once
// An int setting of the current PlayerPrefs store that is read every frame: looked up again
// only after some setting changed or the store was switched (SettingsStore::ChangeSerial), so
// a steady frame reads one counter instead of locking the store and searching its keys.
#include <cstdint>
#include <string_view>

#include "platform/store/PlayerPrefs.h"

namespace engine {

class WatchedIntSetting {
public:
    // `key` must outlive the watcher (a string literal).
    constexpr WatchedIntSetting(std::string_view key, int defaultValue) : key_(key), default_(defaultValue) {}

    // What PlayerPrefs::GetInt(key, defaultValue) returns now. One thread per watcher.
    int Get() {
        // The serial is taken before the read: a change meanwhile makes the next call read again.
        const std::uint64_t serial = SettingsStore::ChangeSerial();
        if (serial != readAt_) {
            value_ = PlayerPrefs::GetInt(key_, default_);
            readAt_ = serial;
        }
        return value_;
    }

private:
    std::string_view key_;
    int default_;
    int value_ = 0;
    std::uint64_t readAt_ = ~std::uint64_t{0};  // no serial yet
};

}  // namespace engine
