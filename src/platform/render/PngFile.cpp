/*
 * Turns RGBA byte buffers into PNG files and back through the stb image libraries. Both directions
 * return false on failure and leave a readable reason in `error`, which success does not touch.
 */
#include "platform/render/PngFile.h"

#include <filesystem>

#include <fmt/format.h>
#include <stb_image.h>
#include <stb_image_write.h>

namespace engine::PngFile {

bool Write(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height, std::string& error) {
    // The sign test comes first because a negative dimension cast to std::size_t would become
    // huge. A 2x2 image needs 16 bytes; extra bytes are accepted but not written.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = fmt::format("no {}x{} image to write to {}", width, height, path);
        return false;
    }
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
        error = fmt::format("cannot write {}: the folder {} does not exist", path, parent.string());
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = fmt::format("cannot write {}", path);
        return false;
    }
    return true;
}

bool Read(const std::string& path, std::vector<unsigned char>& rgba, int& width, int& height, std::string& error) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) {
        error = fmt::format("cannot read {}: {}", path, stbi_failure_reason() ? stbi_failure_reason() : "unknown error");
        return false;
    }
    // Four bytes per pixel holds whatever the file's own channel count, because the load asked for
    // 4.
    rgba.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace engine::PngFile
