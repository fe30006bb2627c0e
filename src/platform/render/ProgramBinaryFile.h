#pragma once
// A linked program's driver binary kept in a file, so a later start hands it straight back to
// the driver instead of compiling GLSL (whose first compile in a process is the slow one).
// The file names the driver and the sources it was built from; a file from another driver or
// other sources, or a damaged one, is ignored and the program is compiled as usual.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

struct ProgramBinary {
    std::uint32_t format = 0;  // the driver's binary format enum
    std::vector<unsigned char> bytes;
};

class ProgramBinaryFile {
public:
    // What the binary must have been made from: the driver (vendor, renderer and version
    // strings) and every source of the program.
    static std::uint64_t Key(std::initializer_list<std::string_view> parts);
    // The stored binary when the file holds one made for `key`, whole.
    static std::optional<ProgramBinary> Read(const std::filesystem::path& file, std::uint64_t key);
    // Replaces the file (through a temporary beside it, so a reader never sees half of one).
    // False when it cannot be written; the program works either way.
    static bool Write(const std::filesystem::path& file, std::uint64_t key, const ProgramBinary& binary);
};

}  // namespace engine
