#pragma once
// End states of scripted runs, kept as "key value" lines in a file in the repository. A run's
// state is compared key by key with a tolerance fit for float results of the same build; with
// BIKE_UPDATE_GOLDEN=1 in the environment the run's state is written to the file instead.
#include <filesystem>
#include <map>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace golden {

class GoldenState {
public:
    void Add(const std::string& key, double value) { values_[key] = value; }
    void Add(const std::string& key, glm::vec3 v);
    void Add(const std::string& key, glm::quat q);

    const std::map<std::string, double>& values() const { return values_; }

    // Lines of `prefix.` keys from the file; other lines are kept apart for rewriting.
    static std::map<std::string, double> Read(const std::filesystem::path& file);
    // Replaces the `prefix.` keys of the file with this state, keeping the other scenarios.
    void Write(const std::filesystem::path& file, const std::string& prefix) const;

private:
    std::map<std::string, double> values_;
};

// Whether the stored file is to be rewritten rather than compared.
bool UpdateRequested();
// The stored end states, in the source tree.
std::filesystem::path StoredFile();

// Compares `actual` with the stored keys that start with `prefix`; every difference beyond the
// tolerance and every missing or extra key is a test failure naming the key.
void ExpectMatchesStored(const GoldenState& actual, const std::string& prefix);

}  // namespace golden
