#pragma once
// The one way the game reads a file it is given (configuration, device profile, input script
// and any later one): a size cap, so a device or a huge file cannot be read without end, and a
// nesting cap for JSON, so no later walk over the document can exhaust the stack.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

inline constexpr std::size_t kMaxInputFileBytes = 4u << 20;  // Largest file the game reads (bytes)
inline constexpr int kMaxJsonNesting = 64;                   // Deepest JSON nesting it accepts

// Reads the whole file into `text`. On failure returns false with a short reason that does
// not name the file (the caller does): a folder, a file that cannot be opened or read, or one
// larger than `maxBytes`.
bool ReadInputFile(const std::filesystem::path& path, std::string& text, std::string& error,
                   std::size_t maxBytes = kMaxInputFileBytes);

// Parses JSON nested at most `maxNesting` levels. On failure returns false with a short reason.
bool ParseJsonInput(std::string_view text, nlohmann::json& out, std::string& error,
                    int maxNesting = kMaxJsonNesting);

// Whether JSON text opens more than `maxNesting` objects or lists inside each other (strings
// are skipped), checked before a parse so no walk over the document can run out of stack.
bool NestsDeeperThan(std::string_view text, int maxNesting = kMaxJsonNesting);

// Both of the above.
bool ReadJsonFile(const std::filesystem::path& path, nlohmann::json& out, std::string& error);

// A JSON number as a float; false when it is not a number or lies outside the float range.
bool JsonToFloat(const nlohmann::json& value, float& out);

}  // namespace engine
