/*
 * Writes small text files under a temporary folder at the paths where Linux keeps them, so a test
 * can describe a machine and pass Root to the code that reads it. The two Add helpers build whole
 * sysfs entries out of calls to Write.
 */
#pragma once
// A made-up /proc, /sys and /etc below a temporary folder, for reading device facts.
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/store/TempFolder.h"

namespace enginetest {

class FakeSystemTree {
public:
    const std::filesystem::path& Root() const { return folder_.Path(); }

    // Writes `content` to the file at the absolute path `file` inside the tree.
    void Write(const std::string& file, const std::string& content) {
        // Joining with an absolute path would discard the folder and aim at the real /proc or
        // /sys, so the leading slash is dropped first.
        const std::filesystem::path path = folder_.Path() / std::filesystem::path(file).relative_path();
        std::filesystem::create_directories(path.parent_path());
        // Opening truncates, so a second write to the same path replaces the value.
        std::ofstream(path) << content;
    }

    void AddInterface(const std::string& name, const std::string& operstate, const std::string& flags = "0x1003",
                      const std::string& type = "1", const std::string& uevent = "") {
        const std::string base = "/sys/class/net/" + name + "/";
        Write(base + "operstate", operstate + "\n");
        Write(base + "flags", flags + "\n");
        Write(base + "type", type + "\n");
        Write(base + "uevent", "INTERFACE=" + name + "\n" + uevent);
    }

    // An empty capacity or scope leaves that file out altogether.
    void AddPowerSupply(const std::string& name, const std::string& type, const std::string& capacity,
                        const std::string& scope = "") {
        const std::string base = "/sys/class/power_supply/" + name + "/";
        Write(base + "type", type + "\n");
        if (!capacity.empty()) Write(base + "capacity", capacity + "\n");
        if (!scope.empty()) Write(base + "scope", scope + "\n");
    }

private:
    TempFolder folder_;
};

}  // namespace enginetest
