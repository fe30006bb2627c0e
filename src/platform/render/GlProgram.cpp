#include "platform/render/GlProgram.h"

#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.data();
}

GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = (type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    if (program_) glDeleteProgram(program_);
    program_ = program;
    locations_.clear();
    return true;
}

void GlProgram::Use() const { glUseProgram(program_); }

int GlProgram::Location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    int location = glGetUniformLocation(program_, name);
    locations_.emplace(name, location);
    return location;
}

void GlProgram::Set(const char* name, int value) { glUniform1i(Location(name), value); }
void GlProgram::Set(const char* name, float value) { glUniform1f(Location(name), value); }
void GlProgram::Set(const char* name, const glm::vec3& v) { glUniform3fv(Location(name), 1, glm::value_ptr(v)); }
void GlProgram::Set(const char* name, const glm::vec4& v) { glUniform4fv(Location(name), 1, glm::value_ptr(v)); }
void GlProgram::Set(const char* name, const glm::mat3& m) {
    glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::Set(const char* name, const glm::mat4& m) {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace engine
