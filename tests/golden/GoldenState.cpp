#include "GoldenState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace golden {
namespace {

// Runs of one build repeat bit for bit; the tolerance only absorbs the last digits printed.
constexpr double kRelativeTolerance = 1e-5;
constexpr double kAbsoluteTolerance = 1e-5;

bool HasPrefix(const std::string& key, const std::string& prefix) { return key.rfind(prefix + ".", 0) == 0; }

}  // namespace

void GoldenState::Add(const std::string& key, glm::vec3 v) {
    Add(key + ".x", v.x);
    Add(key + ".y", v.y);
    Add(key + ".z", v.z);
}

void GoldenState::Add(const std::string& key, glm::quat q) {
    Add(key + ".w", q.w);
    Add(key + ".x", q.x);
    Add(key + ".y", q.y);
    Add(key + ".z", q.z);
}

std::map<std::string, double> GoldenState::Read(const std::filesystem::path& file) {
    std::map<std::string, double> values;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string key;
        double value = 0.0;
        if (fields >> key >> value) values[key] = value;
    }
    return values;
}

void GoldenState::Write(const std::filesystem::path& file, const std::string& prefix) const {
    std::map<std::string, double> all = Read(file);
    std::erase_if(all, [&](const auto& entry) { return HasPrefix(entry.first, prefix); });
    for (const auto& [key, value] : values_) all[key] = value;
    std::ofstream out(file, std::ios::trunc);
    out << "# End states of the scripted golden runs (tests/golden). Do not edit by hand:\n"
           "# regenerate with `make golden` after a deliberate change of behaviour.\n";
    for (const auto& [key, value] : all) out << fmt::format("{} {:.9g}\n", key, value);
}

bool UpdateRequested() {
    const char* flag = std::getenv("BIKE_UPDATE_GOLDEN");
    return flag && std::string(flag) == "1";
}

std::filesystem::path StoredFile() { return std::filesystem::path(BIKE_SOURCE_DIR) / "tests/golden/end_states.txt"; }

void ExpectMatchesStored(const GoldenState& actual, const std::string& prefix) {
    if (UpdateRequested()) {
        actual.Write(StoredFile(), prefix);
        GTEST_SKIP() << "rewrote the " << prefix << " states in " << StoredFile();
    }
    std::map<std::string, double> stored = GoldenState::Read(StoredFile());
    std::erase_if(stored, [&](const auto& entry) { return !HasPrefix(entry.first, prefix); });
    ASSERT_FALSE(stored.empty()) << "no stored " << prefix << " states in " << StoredFile()
                                 << "; run `make golden` to write them";
    for (const auto& [key, expected] : stored) {
        const auto found = actual.values().find(key);
        if (found == actual.values().end()) {
            ADD_FAILURE() << key << " is stored but the run has no such value";
            continue;
        }
        const double tolerance = kAbsoluteTolerance + kRelativeTolerance * std::abs(expected);
        EXPECT_NEAR(found->second, expected, tolerance) << key;
    }
    for (const auto& [key, value] : actual.values()) {
        EXPECT_TRUE(stored.count(key)) << key << " = " << value << " is not stored; run `make golden`";
    }
}

}  // namespace golden
