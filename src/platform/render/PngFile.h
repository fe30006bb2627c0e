#pragma once
// PNG files of RGBA pixels, top row first.
#include <string>
#include <vector>

namespace engine::PngFile {

bool Write(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height, std::string& error);
// Reads any PNG as RGBA. False with a reason on failure.
bool Read(const std::string& path, std::vector<unsigned char>& rgba, int& width, int& height, std::string& error);

}  // namespace engine::PngFile
