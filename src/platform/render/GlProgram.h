#pragma once
// A linked GLSL program with cached uniform locations. Needs a current GL context.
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
    unsigned int program_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace engine
