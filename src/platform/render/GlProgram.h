#pragma once
// A linked GLSL program with cached uniform locations. Needs a current GL context.
#include <filesystem>
#include <string>
#include <unordered_map>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with the compiler's or linker's log on failure.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    // Build, first trying the driver binary kept in `binaryFile` for these sources and this
    // driver; after a compile the new binary is kept there (when the driver offers binaries).
    // An empty path is a plain Build.
    bool Build(const char* vertexSource, const char* fragmentSource, const std::filesystem::path& binaryFile,
               std::string& error);
    // Whether the last Build took the kept binary rather than compiling.
    bool fromBinary() const { return fromBinary_; }
    void Use() const;
    bool valid() const { return program_ != 0; }

    void Set(const char* name, int value);
    void Set(const char* name, float value);
    void Set(const char* name, const glm::vec3& value);
    void Set(const char* name, const glm::vec4& value);
    void Set(const char* name, const glm::mat3& value);
    void Set(const char* name, const glm::mat4& value);

private:
    int Location(const char* name);
    bool Link(const char* vertexSource, const char* fragmentSource, bool retrievable, std::string& error);
    void Adopt(unsigned int program);
    unsigned int program_ = 0;
    bool fromBinary_ = false;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace engine
