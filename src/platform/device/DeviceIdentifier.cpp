/*
 * Produces and keeps the installation's random id. GetOrCreate returns the stored text if it
 * passes IsWellFormed; otherwise it writes a fresh one from Make back to the store, so that the
 * next call can find it.
 */
#include "platform/device/DeviceIdentifier.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "platform/store/PrivateSettingKeys.h"
#include "platform/store/SettingsStore.h"

namespace engine {
namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";

// random_device may throw where no entropy source exists; a seeded generator still gives a
// value that no other installation is likely to share.
std::uint32_t RandomWord() {
    try {
        static std::random_device device;
        return device();
    } catch (...) {
        static std::mt19937 fallback(static_cast<std::uint32_t>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count() ^ (static_cast<long long>(getpid()) << 16)));
        return fallback();
    }
}

}  // namespace

std::string DeviceIdentifier::Make() {
    std::string id;
    id.reserve(kLength);
    while (id.size() < kLength) {
        std::uint32_t word = RandomWord();
        // Takes the lowest four bits first, so the word 0x1A2B3C4D appends "d4c3b2a1". Four words
        // fill the 32 characters.
        for (int nibble = 0; nibble < 8 && id.size() < kLength; ++nibble, word >>= 4) id += kHexDigits[word & 0xF];
    }
    return id;
}

bool DeviceIdentifier::IsWellFormed(std::string_view id) {
    // Uppercase digits fail too, so GetOrCreate replaces an id stored in uppercase.
    return id.size() == kLength &&
           std::all_of(id.begin(), id.end(), [](char c) { return kHexDigits.find(c) != std::string_view::npos; });
}

std::string DeviceIdentifier::GetOrCreate(SettingsStore& store) {
    std::string id = store.GetString(kDeviceIdentifierKey);
    if (IsWellFormed(id)) return id;
    id = Make();
    store.SetString(kDeviceIdentifierKey, id);
    return id;
}

}  // namespace engine
