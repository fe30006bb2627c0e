/*
 * Stores a driver's program binary behind a small header and gives it back only if the header and
 * contents still match. Callers build a key from the strings the binary depends on and pass the
 * same key to Write and later to Read. Read treats every mismatch as "nothing stored", so a caller
 * needs one fallback. Write builds a complete temporary file and then renames it over the old one.
 */
#include "platform/render/ProgramBinaryFile.h"

#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "platform/core/InputFile.h"

namespace engine {

namespace {
constexpr char kMagic[8] = {'B', 'G', 'P', 'R', 'O', 'G', '1', '\0'};

// Copied to and from the file as raw bytes, so changing a field changes the file format and calls
// for a new kMagic.
struct Header {
    char magic[8];
    std::uint64_t key;
    std::uint32_t format;
    std::uint32_t size;
    std::uint64_t checksum;
};

// FNV-1a: enough to tell a damaged or foreign file from ours; not a guard against tampering
// (whoever can write the player's data folder can do worse).
std::uint64_t Hash(const void* data, std::size_t size, std::uint64_t hash = 14695981039346656037ull) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}
}  // namespace

std::uint64_t ProgramBinaryFile::Key(std::initializer_list<std::string_view> parts) {
    // Starting from the magic means a new format tag changes every key too.
    std::uint64_t hash = Hash(kMagic, sizeof kMagic);
    for (std::string_view part : parts) {
        const std::uint64_t length = part.size();
        hash = Hash(&length, sizeof length, hash);  // "ab"+"c" is not "a"+"bc"
        hash = Hash(part.data(), part.size(), hash);
    }
    return hash;
}

std::optional<ProgramBinary> ProgramBinaryFile::Read(const std::filesystem::path& file, std::uint64_t key) {
    std::string text, error;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) || !ReadInputFile(file, text, error)) return std::nullopt;
    Header header{};
    if (text.size() < sizeof header) return std::nullopt;
    // Copied out rather than cast in place, because the text buffer need not be aligned for a
    // Header.
    std::memcpy(&header, text.data(), sizeof header);
    // The length must match exactly: a cut-off file and one with bytes appended are both refused
    // before the checksum is computed.
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.key != key || header.size == 0 ||
        text.size() - sizeof header != header.size) {
        return std::nullopt;
    }
    const char* payload = text.data() + sizeof header;
    if (Hash(payload, header.size) != header.checksum) return std::nullopt;
    ProgramBinary binary;
    binary.format = header.format;
    binary.bytes.assign(payload, payload + header.size);
    return binary;
}

bool ProgramBinaryFile::Write(const std::filesystem::path& file, std::uint64_t key, const ProgramBinary& binary) {
    // Subtracting the header keeps the whole file, not just the payload, within
    // kMaxInputFileBytes.
    if (binary.bytes.empty() || binary.bytes.size() > kMaxInputFileBytes - sizeof(Header)) return false;
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.key = key;
    header.format = binary.format;
    header.size = static_cast<std::uint32_t>(binary.bytes.size());
    header.checksum = Hash(binary.bytes.data(), binary.bytes.size());
    std::error_code ec;
    // One temporary per process: two games starting at once each write their own whole file.
    std::filesystem::path temporary = file;
    // With process id 42, "ui-program.bin" is first written as "ui-program.bin.tmp42".
    temporary += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(binary.bytes.data()), static_cast<std::streamsize>(binary.bytes.size()));
        // Buffered bytes may fail only now, for instance on a full disk, so success is judged
        // after the flush.
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    // The stream has closed at the end of its block, so the file is complete before it takes the
    // final name.
    std::filesystem::rename(temporary, file, ec);
    if (!ec) return true;
    std::filesystem::remove(temporary, ec);
    return false;
}

}  // namespace engine
